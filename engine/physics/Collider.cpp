#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return gameObject->GetComponentInParent<Rigidbody>();
}

namespace {

// Exact equality, so a kept shape is reused only when rebuilding it would give the very same
// bits.
bool SameShape(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && SameBits(a.center, b.center) && SameBits(a.radius, b.radius) &&
           SameBits(a.axes[0], b.axes[0]) && SameBits(a.axes[1], b.axes[1]) && SameBits(a.axes[2], b.axes[2]) &&
           SameBits(a.halfExtents, b.halfExtents);
}

} // namespace

const WorldShape& Collider::CachedWorldShape() const {
    const uint64_t stamp = transform->PoseStamp();
    const Vector3 size = ShapeSize();
    ShapeCache& cache = shapeCache;
    if (cache.poseStamp == stamp && SameBits(cache.center, center) && SameBits(cache.size, size))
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

namespace {

// A transform without a parent has its local pose as its world pose: Rotation() is the local
// rotation, LossyScale() the local scale, and LocalToWorldMatrix() is TRS of the local values,
// whose columns are the turned axes times the scale, then the position. TransformPoint sums that
// matrix's products row by row and adds the position; here the same products are summed in the
// same order without building the matrix, which gives the same bits.
//
// An unturned transform's rotation is the identity with every part +0 (as Identity() and the
// normalised identity are): turning an axis by it gives the axis back, bit for bit, since every
// product in the turn is +0 and adding +0 to a 0 or a 1 changes nothing. Such a pose takes the
// axes as they are, so that the compiler can drop the products with their known ones.
struct RootPose {
    struct Unturned {};
    Vector3 axes[3];
    Vector3 scale;
    Vector3 position;

    explicit RootPose(const Transform& transform)
        : axes{transform.LocalRotation() * Vector3::Right(), transform.LocalRotation() * Vector3::Up(),
               transform.LocalRotation() * Vector3::Forward()},
          scale(transform.LocalScale()), position(transform.LocalPosition()) {}
    RootPose(const Transform& transform, Unturned)
        : axes{Vector3::Right(), Vector3::Up(), Vector3::Forward()}, scale(transform.LocalScale()),
          position(transform.LocalPosition()) {}

    static bool IsUnturned(const Transform& transform) {
        const Quaternion rotation = transform.LocalRotation();
        const float parts[3] = {rotation.x, rotation.y, rotation.z};
        uint32_t bits[3];
        std::memcpy(bits, parts, sizeof(bits));
        return (bits[0] | bits[1] | bits[2]) == 0 && rotation.w == 1.0f;
    }

    Vector3 Point(Vector3 local) const {
        const Vector3 x = axes[0] * scale.x;
        const Vector3 y = axes[1] * scale.y;
        const Vector3 z = axes[2] * scale.z;
        return Vector3(x.x * local.x + y.x * local.y + z.x * local.z, x.y * local.x + y.y * local.y + z.y * local.z,
                       x.z * local.x + y.z * local.y + z.z * local.z) +
               position;
    }
};

Vector3 HalfExtents(Vector3 size, Vector3 scale) {
    const Vector3 scaled = Vector3::Scale(size, scale) * 0.5f;
    return {std::fabs(scaled.x), std::fabs(scaled.y), std::fabs(scaled.z)};
}

WorldShape SphereShape(Vector3 center, float radius, Vector3 scale) {
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return WorldShape::Sphere(center, std::fabs(radius) * largest);
}

} // namespace

WorldShape BoxCollider::GetWorldShape() const {
    if (transform->Parent() == nullptr) {
        // Unturned, the axes are the world's: the shape keeps its default ones. Copying them
        // from the pose would read back, in wider pieces, what was just stored a value at a time.
        if (RootPose::IsUnturned(*transform)) {
            const RootPose pose(*transform, RootPose::Unturned{});
            return WorldShape::Box(pose.Point(center), HalfExtents(size, pose.scale));
        }
        const RootPose pose(*transform);
        return WorldShape::Box(pose.Point(center), pose.axes, HalfExtents(size, pose.scale));
    }
    const Quaternion rotation = transform->Rotation();
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    return WorldShape::Box(transform->TransformPoint(center), axes, HalfExtents(size, transform->LossyScale()));
}

WorldShape SphereCollider::GetWorldShape() const {
    if (transform->Parent() == nullptr) {
        if (RootPose::IsUnturned(*transform)) {
            const RootPose pose(*transform, RootPose::Unturned{});
            return SphereShape(pose.Point(center), radius, pose.scale);
        }
        const RootPose pose(*transform);
        return SphereShape(pose.Point(center), radius, pose.scale);
    }
    return SphereShape(transform->TransformPoint(center), radius, transform->LossyScale());
}

} // namespace Engine
