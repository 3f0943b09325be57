#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Cross products of nearly parallel edges give no usable separating axis.
constexpr float kParallelEpsilon = 1e-6f;

float Element(Vector3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

ShapeContact SphereVsSphere(const WorldShape& a, const WorldShape& b) {
    const Vector3 offset = a.center - b.center;
    const float distance = offset.Magnitude();
    ShapeContact contact;
    contact.depth = a.radius + b.radius - distance;
    contact.normal = distance > 1e-6f ? offset / distance : Vector3::Up();
    contact.point = b.center + contact.normal * (b.radius - contact.depth * 0.5f);
    return contact;
}

ShapeContact SphereVsBox(const WorldShape& sphere, const WorldShape& box) {
    ShapeContact contact;
    const Vector3 surface = box.ClosestPoint(sphere.center);
    const Vector3 outward = sphere.center - surface;
    const float distance = outward.Magnitude();
    if (distance > 1e-6f) {
        contact.depth = sphere.radius - distance;
        contact.normal = outward / distance;
        contact.point = surface;
        return contact;
    }
    // The centre is inside the box: leave through the nearest face.
    const Vector3 local = sphere.center - box.center;
    float nearestGap = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float along = Vector3::Dot(local, box.axes[i]);
        const float half = Element(box.halfExtents, i);
        const float gap = half - std::fabs(along);
        if (gap < nearestGap) {
            nearestGap = gap;
            contact.normal = box.axes[i] * Mathf::Sign(along);
        }
    }
    contact.depth = sphere.radius + nearestGap;
    contact.point = sphere.center + contact.normal * nearestGap;
    return contact;
}

// The half width of a box projected on a unit axis.
float ProjectedRadius(const WorldShape& box, Vector3 axis) {
    float radius = 0;
    for (int i = 0; i < 3; ++i)
        radius += Element(box.halfExtents, i) * std::fabs(Vector3::Dot(box.axes[i], axis));
    return radius;
}

// Separating axis test over the faces of both boxes and the crosses of their edges; the
// axis of least overlap gives the depth and the normal. Face axes win ties, so aligned boxes
// push out along a face. The depth only falls from one axis to the next, so when only a gap
// matters (stopAtGap) the test ends at the first axis that shows one.
//
// Boxes that both lie along the world's axes (as unturned objects' boxes do, exactly) take a
// short way with the same outcome: b's face axes are then a's, and every cross of two edges is
// zero or one of a's face axes again, so those axes give the very overlaps already tried and,
// with their bias, never win.
ShapeContact BoxAxes(const WorldShape& a, const WorldShape& b, bool stopAtGap) {
    const Vector3 offset = a.center - b.center;
    ShapeContact contact;
    contact.depth = std::numeric_limits<float>::max();
    // Returns whether the test can stop.
    auto tryAxis = [&](Vector3 axis, float bias) {
        const float along = Vector3::Dot(offset, axis);
        const float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(along);
        if (overlap < contact.depth - bias) {
            contact.depth = overlap;
            contact.normal = axis * Mathf::Sign(along);
        }
        return stopAtGap && contact.depth < 0;
    };
    for (const Vector3& axis : a.axes)
        if (tryAxis(axis, 0)) return contact;
    if (a.AlongWorldAxes() && b.AlongWorldAxes()) return contact;
    for (const Vector3& axis : b.axes)
        if (tryAxis(axis, 0)) return contact;
    for (const Vector3& edgeA : a.axes) {
        for (const Vector3& edgeB : b.axes) {
            const Vector3 cross = Vector3::Cross(edgeA, edgeB);
            if (cross.SqrMagnitude() > kParallelEpsilon && tryAxis(cross.Normalized(), 1e-5f)) return contact;
        }
    }
    return contact;
}

// Whether the centre of `inner` lies inside `outer`, by a margin far larger than any rounding
// in BoxAxes. Then on every axis the centre's projection lies within outer's (outer's axes
// being orthonormal), so every axis BoxAxes tries shows an overlap of at least the margin:
// the boxes touch, and the test need not run.
bool CentreWellInside(const WorldShape& inner, const WorldShape& outer) {
    const Vector3 offset = inner.center - outer.center;
    const float scale = std::fabs(offset.x) + std::fabs(offset.y) + std::fabs(offset.z) +
                        inner.halfExtents.x + inner.halfExtents.y + inner.halfExtents.z +
                        outer.halfExtents.x + outer.halfExtents.y + outer.halfExtents.z;
    const float margin = 1e-4f * scale;
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(Vector3::Dot(offset, outer.axes[i])) + margin <= Element(outer.halfExtents, i)))
            return false; // also when a value is not a number
    return true;
}

ShapeContact BoxVsBox(const WorldShape& a, const WorldShape& b) {
    ShapeContact contact = BoxAxes(a, b, false);
    contact.point = (a.ClosestPoint(b.center) + b.ClosestPoint(a.center)) * 0.5f;
    return contact;
}

std::optional<ShapeHit> RaycastSphere(const Ray& ray, const WorldShape& sphere) {
    const Vector3 fromCenter = ray.origin - sphere.center;
    const float along = Vector3::Dot(fromCenter, ray.direction);
    const float outside = fromCenter.SqrMagnitude() - sphere.radius * sphere.radius;
    if (outside < 0 || along > 0) return std::nullopt; // inside, or pointing away
    const float discriminant = along * along - outside;
    if (discriminant < 0) return std::nullopt;
    const float distance = -along - std::sqrt(discriminant);
    const Vector3 normal = (ray.GetPoint(distance) - sphere.center).Normalized();
    return ShapeHit{distance, normal};
}

// Slab test in the box's own axes.
std::optional<ShapeHit> RaycastBox(const Ray& ray, const WorldShape& box) {
    const Vector3 fromCenter = ray.origin - box.center;
    float enter = -std::numeric_limits<float>::max();
    float exit = std::numeric_limits<float>::max();
    Vector3 normal;
    bool entered = false;
    for (int i = 0; i < 3; ++i) {
        const float origin = Vector3::Dot(fromCenter, box.axes[i]);
        const float direction = Vector3::Dot(ray.direction, box.axes[i]);
        const float half = Element(box.halfExtents, i);
        if (std::fabs(direction) < 1e-8f) {
            if (std::fabs(origin) > half) return std::nullopt;
            continue;
        }
        const float t1 = (-half - origin) / direction;
        const float t2 = (half - origin) / direction;
        const float nearT = std::min(t1, t2);
        const float farT = std::max(t1, t2);
        if (nearT > enter) {
            enter = nearT;
            normal = box.axes[i] * (direction > 0 ? -1.0f : 1.0f);
            entered = true;
        }
        exit = std::min(exit, farT);
        if (enter > exit) return std::nullopt;
    }
    if (!entered || enter < 0) return std::nullopt; // starts inside, or the box is behind
    return ShapeHit{enter, normal};
}

} // namespace

Vector3 WorldShape::ClosestPoint(Vector3 point) const {
    const Vector3 offset = point - center;
    if (kind == Kind::Sphere) {
        const float distance = offset.Magnitude();
        return distance <= radius ? point : center + offset * (radius / distance);
    }
    Vector3 result = center;
    for (int i = 0; i < 3; ++i) {
        const float half = Element(halfExtents, i);
        result += axes[i] * Mathf::Clamp(Vector3::Dot(offset, axes[i]), -half, half);
    }
    return result;
}

ShapeContact Penetration(const WorldShape& a, const WorldShape& b) {
    using Kind = WorldShape::Kind;
    if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return SphereVsSphere(a, b);
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxVsBox(a, b);
    if (a.kind == Kind::Sphere) return SphereVsBox(a, b);
    ShapeContact contact = SphereVsBox(b, a);
    contact.normal = -contact.normal;
    return contact;
}

bool ShapesTouch(const WorldShape& a, const WorldShape& b) {
    using Kind = WorldShape::Kind;
    if (a.kind != Kind::Box || b.kind != Kind::Box) return !(Penetration(a, b).depth < 0);
    if (a.IsAlignedFiniteBox() && b.IsAlignedFiniteBox()) return AlignedBoxesTouch(a, b);
    if (CentreWellInside(a, b) || CentreWellInside(b, a)) return true;
    return !(BoxAxes(a, b, true).depth < 0); // a depth that is not a number counts as touching too
}

std::optional<ShapeHit> RaycastShape(const Ray& ray, const WorldShape& shape) {
    return shape.kind == WorldShape::Kind::Sphere ? RaycastSphere(ray, shape) : RaycastBox(ray, shape);
}

} // namespace Engine
