#pragma once
// Three-component float vector for world positions and directions. The world is left-handed
// and y-up: x to the right, y up, z forward.
#include "engine/math/Mathf.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace Engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return a -= b; }
    friend constexpr Vector3 operator*(Vector3 v, float s) { return v *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v *= s; }
    friend constexpr Vector3 operator/(Vector3 v, float s) { return v /= s; }
    // Exact comparison; use Near for a tolerance.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; vectors shorter than 1e-5 give zero.
    Vector3 Normalized() const {
        const float length = Magnitude();
        return length > 1e-5f ? *this / length : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Up(), Forward()) is Right().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    // Steps current towards target by at most maxDelta, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 toTarget = target - current;
        const float distance = toTarget.Magnitude();
        if (distance <= maxDelta || distance == 0.0f) return target;
        return current + toTarget * (maxDelta / distance);
    }

    // Unsigned angle between the two directions in degrees, 0 ... 180; 0 if either is zero.
    static float Angle(Vector3 a, Vector3 b) {
        const float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(a, b) / denominator, -1.0f, 1.0f)) * Mathf::kRad2Deg;
    }

    // The part of v along onNormal (which need not be unit length); zero for a zero normal.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqrLength = Dot(onNormal, onNormal);
        if (sqrLength < 1e-15f) return Zero();
        return onNormal * (Dot(v, onNormal) / sqrLength);
    }
    // The part of v in the plane through the origin with the given normal.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        return v - Project(v, planeNormal);
    }
};

// Each component within eps of the other's.
constexpr bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps;
}

// Bit for bit: -0 differs from 0, and a NaN matches only the same NaN. A component at a time,
// so that a vector just stored a component at a time is not read back in wider pieces, which
// waits for the stores to finish.
inline bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
inline bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

inline std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace Engine
