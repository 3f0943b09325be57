#pragma once
// World-space collision shapes and the geometry between them: bounds, penetration and rays.
//
// Boxes are oriented: a centre, three unit axes and the half extents along them.
#include <cmath>
#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Axis-aligned bounds.
struct Aabb {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
    Aabb Expanded(float margin) const {
        const Vector3 grow(margin, margin, margin);
        return {min - grow, max + grow};
    }
};

struct WorldShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vector3 center;
    float radius = 0;                                                        // spheres
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()}; // boxes
    Vector3 halfExtents;                                                     // boxes

    // Inline, so that building a shape passes no vectors through a call.
    static WorldShape Sphere(Vector3 center, float radius) {
        WorldShape shape;
        shape.kind = Kind::Sphere;
        shape.center = center;
        shape.radius = radius;
        return shape;
    }
    // A box along the world's axes: the axes stay the defaults, written once, as constants.
    static WorldShape Box(Vector3 center, Vector3 halfExtents) {
        WorldShape shape;
        shape.kind = Kind::Box;
        shape.center = center;
        shape.halfExtents = halfExtents;
        return shape;
    }
    static WorldShape Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents) {
        WorldShape shape = Box(center, halfExtents);
        for (int i = 0; i < 3; ++i)
            shape.axes[i] = axes[i];
        return shape;
    }

    // Inline for the same reason.
    Aabb Bounds() const {
        if (kind == Kind::Box && AlongWorldAxes() && Finite(halfExtents)) return AlongAxesBounds();
        Vector3 extent(radius, radius, radius);
        if (kind == Kind::Box) {
            extent = Vector3::Zero();
            const float halves[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
            for (int i = 0; i < 3; ++i)
                extent += Vector3(std::fabs(axes[i].x), std::fabs(axes[i].y), std::fabs(axes[i].z)) * halves[i];
        }
        return {center - extent, center + extent};
    }
    // Bounds() of a box along the world's axes with finite half extents, for a caller that
    // knows it is one. The extent is then 0 plus the half extents, bit for bit: each sum in the
    // general case is 0 plus one half extent, plus products with zero axis parts, which are
    // zeros and change neither a number that is not 0 nor the +0 that 0 plus a zero gives.
    Aabb AlongAxesBounds() const {
        const Vector3 extent = Vector3::Zero() + halfExtents;
        return {center - extent, center + extent};
    }
    // Whether the axes are the world's (a zero part of either sign counts as zero; a part that
    // is not a number equals nothing). The parts are compared all at once, without a branch for
    // each and without a chain of sums, each waiting for the one before.
    bool AlongWorldAxes() const {
        return (axes[0].x == 1) & (axes[0].y == 0) & (axes[0].z == 0) & (axes[1].x == 0) & (axes[1].y == 1) &
               (axes[1].z == 0) & (axes[2].x == 0) & (axes[2].y == 0) & (axes[2].z == 1);
    }
    // A box along the world's axes with a finite centre and half extents, as the chain's
    // balls are: two such boxes touch as AlignedBoxesTouch says.
    bool IsAlignedFiniteBox() const {
        return kind == Kind::Box && AlongWorldAxes() && Finite(center) && Finite(halfExtents);
    }
    // x - x is 0 for a finite x, and not a number for an infinite one or one that is not.
    static bool Finite(Vector3 v) { return (v.x - v.x) + (v.y - v.y) + (v.z - v.z) == 0; }
    // The point of the shape nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
};

// How deep two shapes overlap. `depth` is positive when they overlap and negative (an
// estimate of the gap) when apart; `normal` points from b towards a, so moving a by
// normal * depth separates them; `point` lies roughly where they touch.
struct ShapeContact {
    float depth = 0;
    Vector3 normal;
    Vector3 point;
};
ShapeContact Penetration(const WorldShape& a, const WorldShape& b);
// Whether Penetration(a, b) would find them overlapping or touching (depth not negative),
// without working out where: cheaper, for when only that matters.
bool ShapesTouch(const WorldShape& a, const WorldShape& b);

// ShapesTouch(a, b) for two boxes that are both IsAlignedFiniteBox, for a caller that knows
// they are. Each face axis is then a unit axis of the world, and with finite values the dot
// products and projected radii of the general test give back the very components and half
// extents (the other terms are zeros), so the overlaps here are the same numbers, bit for bit;
// the crosses of the edges give nothing new.
inline bool AlignedBoxesTouch(const WorldShape& a, const WorldShape& b) {
    return !((a.halfExtents.x + b.halfExtents.x) - std::fabs(a.center.x - b.center.x) < 0) &&
           !((a.halfExtents.y + b.halfExtents.y) - std::fabs(a.center.y - b.center.y) < 0) &&
           !((a.halfExtents.z + b.halfExtents.z) - std::fabs(a.center.z - b.center.z) < 0);
}

// Where a ray first enters the shape. A ray that starts inside the shape does not hit it.
struct ShapeHit {
    float distance = 0;
    Vector3 normal;
};
std::optional<ShapeHit> RaycastShape(const Ray& ray, const WorldShape& shape);

} // namespace Engine
