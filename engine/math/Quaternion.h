#pragma once
// Unit quaternion rotations in the left-handed, y-up world (x right, y up, z forward).
//
// A positive angle turns right-handedly about its axis in these coordinates: a quarter turn
// about y takes forward (0,0,1) to right (1,0,0), about z takes right to up, about x takes up
// to forward. Euler angles are applied z first, then x, then y: Euler(x, y, z) equals
// Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z). All angles are in degrees.
#include "engine/math/Vector3.h"

#include <ostream>

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }

    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    // Angles in [0, 360) that give this rotation back through Euler. Where x is ±90 (the axes
    // of y and z line up) the turn is put in y and z is 0.
    Vector3 EulerAngles() const;

    // A turn of `degrees` about `axis` (any length); identity for a zero axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation that turns Forward() to `forward` and Up() as near to `up` as it can. A zero
    // forward gives identity; a forward along `up` turns from Forward() by the shortest way.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The shortest rotation taking the direction `from` to the direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Composition: (a * b) * v == a * (b * v), so b applies first.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v.
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 axis(x, y, z);
        const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
        return v + t * w + Vector3::Cross(axis, t);
    }

    Quaternion Inverse() const;
    // Unit length; a zero quaternion gives identity.
    Quaternion Normalized() const;

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees (0 ... 180) of the turn that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Turns from a to b along the shortest arc; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from `from` towards `to` by at most maxDegreesDelta, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

// The same rotation within eps (q and -q are the same rotation).
bool Near(const Quaternion& a, const Quaternion& b, float eps = 1e-4f);

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

} // namespace Engine
