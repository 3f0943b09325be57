#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return gameObject->GetComponentInParent<Rigidbody>();
}

namespace {

// Exact equality, telling -0 from 0 and a NaN from nothing, so a kept shape is reused only
// when rebuilding it would give the very same bits.
bool SameBits(const void* a, const void* b, size_t bytes) {
    return std::memcmp(a, b, bytes) == 0;
}

bool SameShape(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && SameBits(&a.center, &b.center, sizeof(Vector3)) &&
           SameBits(&a.radius, &b.radius, sizeof(float)) && SameBits(&a.axes, &b.axes, sizeof(a.axes)) &&
           SameBits(&a.halfExtents, &b.halfExtents, sizeof(Vector3));
}

} // namespace

const WorldShape& Collider::CachedWorldShape() const {
    const uint64_t stamp = transform->PoseStamp();
    const Vector3 size = ShapeSize();
    ShapeCache& cache = shapeCache;
    if (cache.poseStamp == stamp && SameBits(&cache.center, &center, sizeof(Vector3)) &&
        SameBits(&cache.size, &size, sizeof(Vector3)))
        return cache.shape;
    const WorldShape fresh = GetWorldShape();
    if (cache.poseStamp == 0 || !SameShape(fresh, cache.shape)) {
        cache.shape = fresh;
        ++cache.version;
    }
    cache.poseStamp = stamp;
    cache.center = center;
    cache.size = size;
    return cache.shape;
}

void Collider::OnEnable() {
    gameObject->world->System<PhysicsSystem>().Register(this);
}

void Collider::OnDisable() {
    if (auto* physics = gameObject->world->FindSystem<PhysicsSystem>()) physics->Unregister(this);
}

WorldShape BoxCollider::GetWorldShape() const {
    const Quaternion rotation = transform->Rotation();
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    const Vector3 scaled = Vector3::Scale(size, transform->LossyScale()) * 0.5f;
    const Vector3 half(std::fabs(scaled.x), std::fabs(scaled.y), std::fabs(scaled.z));
    return WorldShape::Box(transform->TransformPoint(center), axes, half);
}

WorldShape SphereCollider::GetWorldShape() const {
    const Vector3 scale = transform->LossyScale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return WorldShape::Sphere(transform->TransformPoint(center), std::fabs(radius) * largest);
}

} // namespace Engine
