/*
 * A small colour value type with named colours, conversion from bytes and hex text, blending and
 * tinting. Only the blend factor in Lerp is clamped: constructors and products take channels as
 * they come, so results can leave the usual range.
 */
#pragma once
// Linear RGBA colour with float channels in 0 ... 1.
#include "engine/math/Mathf.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Gives opaque black, as alpha defaults to 1; Clear() is the transparent one.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }

    // From 8-bit channels, 0 ... 255 each.
    static constexpr Color FromRgb8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                    std::uint8_t a8 = 255) {
        // Dividing by 255 rather than 256 makes a full byte exactly 1; 51 becomes 0.2.
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out, hex digits in either case); nothing
    // for any other text.
    static std::optional<Color> FromHex(std::string_view text);

    // Blends channel by channel; t is clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) {
        // Clamped once for all four channels, alpha included: from 0.2 to 0.6 at t = 0.25 gives
        // 0.3, and t = 1.5 gives the same as t = 1.
        const float s = Mathf::Clamp01(t);
        return {from.r + (to.r - from.r) * s, from.g + (to.g - from.g) * s, from.b + (to.b - from.b) * s,
                from.a + (to.a - from.a) * s};
    }

    // Tint: channel-wise product.
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Alpha is scaled as well, so White() * 0.5f is half transparent and not equal to Gray(),
    // whose alpha is 1.
    friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    // Exact comparison.
    friend constexpr bool operator==(Color x, Color y) {
        // Colours that went through arithmetic can differ in the last bits and so compare unequal.
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

inline std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace Engine
