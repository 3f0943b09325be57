#pragma once
// A rigid body: moves its object by its velocity in the physics step, under gravity, added
// forces and drag. Rotation is not simulated.
//
// A kinematic body is moved by game code alone; it still counts as a body for trigger
// notifications, and dynamic bodies are pushed out of it.
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSlot.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class ForceMode {
    Force,          // spread over the next physics step, divided by the mass
    Impulse,        // an instant change of momentum: divided by the mass
    VelocityChange, // an instant change of velocity, whatever the mass
};

class Rigidbody : public Behaviour<Rigidbody> {
public:
    bool useGravity = true;

private:
    friend class PhysicsSystem;
    // First, next to the slot in one cache line: the physics step reads both when bodies change.
    bool kinematic = false;
    PhysicsSlot slot;

public:
    Vector3 velocity;
    float mass = 1;
    float drag = 0; // the share of velocity lost per second

    bool IsKinematic() const { return kinematic; }
    // Told to the physics step, which keeps the dynamic bodies apart.
    void SetKinematic(bool value);

    // Ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    bool TakesPart() const { return slot.Registered() && !IsDestroyRequested(); }
    // Moved and pushed by the physics step.
    bool IsDynamic() const { return TakesPart() && !kinematic; }
    float InverseMass() const;
    // Starts loading what the physics step reads of every body, for a loop that does so soon.
    void PrefetchFlags() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&slot);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Integrate(float deltaTime, Vector3 gravity);

    Vector3 pendingForce;
};

} // namespace Engine
