/*
 * Keeps one corner and a size instead of two corners, so changing x or y moves the whole
 * rectangle, while Max and Center are worked out on each call.
 */
#pragma once
// An axis-aligned rectangle: its lower-left corner (x, y) and its size, y up.
#include <ostream>

#include "engine/math/Vector2.h"

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    // Corners (2, 3) and (10, 7) give width 8 and height 4. The corners are not sorted: a max to
    // the left of min gives a negative width.
    static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    constexpr bool Contains(Vector2 point) const {
        // A width of -8 at x 10 would ask for x >= 10 and x <= 2, so such a rectangle contains
        // nothing.
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    // Compares the floats exactly, with no tolerance for rounding.
    friend constexpr bool operator==(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(Rect a, Rect b) { return !(a == b); }
};

inline std::ostream& operator<<(std::ostream& out, Rect r) {
    return out << "(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ')';
}

} // namespace Engine
