#pragma once
// Collider components: the volumes that triggers, collisions and ray casts work on.
//
// A collider takes part in physics while it is enabled, its object is active in the
// hierarchy and it is not being destroyed. Its shape follows the object's transform:
// position, rotation and lossy scale. Boxes are oriented boxes (a rotated, non-uniformly
// scaled parent is taken as rotation plus per-axis scale, without shear); a sphere's radius
// grows with the largest scale component.
#include <cstddef>
#include <cstdint>

#include "engine/physics/PhysicsSlot.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center; // in the object's own space

    // The world-space shape as the transform stands now.
    virtual WorldShape GetWorldShape() const = 0;
    // The same shape, kept from the last call until the transform's pose stamp or the
    // collider's centre or size changes.
    const WorldShape& CachedWorldShape() const;
    // The rigid body this collider moves with: the nearest on its object or an ancestor.
    Rigidbody* AttachedRigidbody() const;
    bool TakesPart() const { return slot.Registered() && !IsDestroyRequested(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The values besides the centre that the shape is built from: a box's size, a sphere's radius.
    virtual Vector3 ShapeSize() const = 0;

private:
    friend class PhysicsSystem;

    // A copy starts empty: it belongs to another transform.
    struct ShapeCache {
        uint64_t poseStamp = 0; // 0: nothing kept
        Vector3 center, size;
        WorldShape shape;
        // Counts the rebuilds that gave a different shape, so that the physics can tell a
        // shape that truly moved from one rebuilt in the same place.
        uint64_t version = 0;

        ShapeCache() = default;
        ShapeCache(const ShapeCache&) {}
        ShapeCache& operator=(const ShapeCache&) {
            poseStamp = 0;
            ++version;
            return *this;
        }
    };

    PhysicsSlot slot;
    mutable ShapeCache shapeCache;
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vector3 size = Vector3::One(); // full edge lengths in the object's own space

    WorldShape GetWorldShape() const override;

protected:
    Vector3 ShapeSize() const override { return size; }
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;

    WorldShape GetWorldShape() const override;

protected:
    Vector3 ShapeSize() const override { return {radius, 0, 0}; }
};

} // namespace Engine
