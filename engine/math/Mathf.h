#pragma once
// Scalar helpers shared by the vector, rotation and path code (namespace Engine::Mathf). All
// angles at the API are in degrees; kDeg2Rad and kRad2Deg convert for the trigonometric functions.
#include <cmath>
#include <type_traits>

namespace Engine::Mathf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

template <typename T> constexpr T Abs(T v) {
    return v < T(0) ? -v : v;
}

// The bounds take the type of the value, so Clamp(x, 0, 1) works for a float x.
template <typename T> constexpr T Clamp(T v, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where v lies between a and b as a fraction in [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// Equal within a relative tolerance of 1e-6, and within 1e-6 absolutely near zero.
constexpr bool Approximately(float a, float b) {
    const float largest = Abs(a) > Abs(b) ? Abs(a) : Abs(b);
    const float tolerance = largest * 1e-6f > 1e-6f ? largest * 1e-6f : 1e-6f;
    return Abs(a - b) <= tolerance;
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// Steps current towards target by at most maxDelta, never past it.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Wraps t into [0, length]; negative values wrap too. A length of 0 or less gives 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Moves t back and forth between 0 and length: 0..length..0..length.
inline float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return length - Abs(Repeat(t, length * 2.0f) - length);
}

} // namespace Engine::Mathf

namespace Engine {
// Engine code may write Mathf::Clamp or plain Clamp; both name the same helpers.
using namespace Mathf;
} // namespace Engine
