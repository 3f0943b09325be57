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
    static WorldShape Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents) {
        WorldShape shape;
        shape.kind = Kind::Box;
        shape.center = center;
        for (int i = 0; i < 3; ++i)
            shape.axes[i] = axes[i];
        shape.halfExtents = halfExtents;
        return shape;
    }

    // Inline for the same reason. A box along the world's axes with finite half extents has
    // 0 plus those as its extent, bit for bit: each sum below is then 0 plus one half extent,
    // plus products with zero axis parts, which are zeros and change neither a number that is
    // not 0 nor the +0 that 0 plus a zero gives.
    Aabb Bounds() const {
        Vector3 extent(radius, radius, radius);
        if (kind == Kind::Box && AlongWorldAxes() && std::isfinite(halfExtents.x) && std::isfinite(halfExtents.y) &&
            std::isfinite(halfExtents.z)) {
            extent = Vector3::Zero() + halfExtents;
        } else if (kind == Kind::Box) {
            extent = Vector3::Zero();
            const float halves[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
            for (int i = 0; i < 3; ++i)
                extent += Vector3(std::fabs(axes[i].x), std::fabs(axes[i].y), std::fabs(axes[i].z)) * halves[i];
        }
        return {center - extent, center + extent};
    }
    // Whether the axes are the world's (a zero part of either sign counts as zero).
    bool AlongWorldAxes() const {
        return axes[0] == Vector3::Right() && axes[1] == Vector3::Up() && axes[2] == Vector3::Forward();
    }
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

// Where a ray first enters the shape. A ray that starts inside the shape does not hit it.
struct ShapeHit {
    float distance = 0;
    Vector3 normal;
};
std::optional<ShapeHit> RaycastShape(const Ray& ray, const WorldShape& shape);

} // namespace Engine
