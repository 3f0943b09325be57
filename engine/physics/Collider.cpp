#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return gameObject->GetComponentInParent<Rigidbody>();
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
