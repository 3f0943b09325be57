/*
 * Does plain value arithmetic on x and y, with no shared state and no required call order. The
 * binary operators are built on the compound ones, and the length, distance and blend helpers are
 * built on those operators in turn. Nearly everything is constexpr; the functions that need a
 * square root, and the stream output, are not.
 */
#pragma once
// Two-component float vector: screen, viewport and UI positions.
#include "engine/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // The operands arrive by value, so the compound operator changes only the local copy a and the
    // caller's vector stays as it was.
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return a -= b; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return v *= s; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v *= s; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return v /= s; }
    // Exact comparison.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }

    // Needs no square root, so it stays constexpr and suits comparisons of lengths.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; vectors shorter than 1e-5 give zero.
    Vector2 Normalized() const {
        // (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails the test too and gives
        // zero.
        const float length = Magnitude();
        return length > 1e-5f ? *this / length : Zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // A t outside 0 to 1 runs past the ends: from (0, 0) to (10, 20), t = 1.5 gives (15, 30),
    // where Lerp stops at (10, 20).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
};

inline std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace Engine
