/*
 * Turns forces into velocity and velocity into position. AddForce changes velocity at once or
 * gathers force in pendingForce, which Integrate spends and clears in the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine {
namespace {
// Keeps InverseMass finite: a mass of zero or less gives about 1e7.
constexpr float kMinimumMass = 1e-7f;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (kinematic) return;
    switch (mode) {
    case ForceMode::Force:
        pendingForce += force;
        break;
    case ForceMode::Impulse:
        velocity += force * InverseMass();
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
}

void Rigidbody::SetKinematic(bool value) {
    if (value == kinematic) return;
    kinematic = value;
    if (slot.Registered()) gameObject->world->System<PhysicsSystem>().NoteBodyChange();
}

float Rigidbody::InverseMass() const {
    return 1.0f / std::max(mass, kMinimumMass);
}

void Rigidbody::OnEnable() {
    gameObject->world->System<PhysicsSystem>().Register(this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = gameObject->world->FindSystem<PhysicsSystem>()) physics->Unregister(this);
}

void Rigidbody::Integrate(float deltaTime, Vector3 gravity) {
    if (useGravity) velocity += gravity * deltaTime;
    velocity += pendingForce * (InverseMass() * deltaTime);
    pendingForce = Vector3::Zero();
    // The clamp lets strong drag stop the body but not reverse it: over 0.02 s, drag 2 keeps 0.96
    // of the velocity and drag 60 none.
    velocity *= std::max(0.0f, 1.0f - drag * deltaTime);
    // Reads the velocity just updated, so this step's forces already count.
    transform->SetPosition(transform->Position() + velocity * deltaTime);
}

} // namespace Engine
