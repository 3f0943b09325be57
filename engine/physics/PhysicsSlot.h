#pragma once
// A collider's or rigid body's place in its world's physics registry.
#include <cstdint>

namespace Engine {

// A copy starts unregistered: a cloned component registers itself once it is enabled.
struct PhysicsSlot {
    int index = -1;      // position in the registry; -1 while not registered
    uint64_t serial = 0; // new on every registration, so a re-enabled collider counts as a new one

    PhysicsSlot() = default;
    PhysicsSlot(const PhysicsSlot&) {}
    PhysicsSlot& operator=(const PhysicsSlot&) { return *this; }

    bool Registered() const { return index >= 0; }
};

} // namespace Engine
