#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Engine {
namespace {

float Bezier(float from, float control1, float control2, float to, float u) {
    const float v = 1 - u;
    return v * v * v * from + 3 * v * v * u * control1 + 3 * v * u * u * control2 + u * u * u * to;
}

} // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time` (a later time than the one before it, so no division by 0).
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const size_t index = static_cast<size_t>(next - keys.begin());
    return Between(index, Fraction(index, time));
}

float AnimationCurve::Evaluate(float time, size_t& segment) const {
    if (keys.empty()) return 0;
    return At(Locate(time, segment));
}

bool AnimationCurve::SameTimes(const AnimationCurve& other) const {
    if (keys.empty() || keys.size() != other.keys.size()) return false;
    for (size_t i = 0; i < keys.size(); ++i)
        if (std::bit_cast<uint32_t>(keys[i].time) != std::bit_cast<uint32_t>(other.keys[i].time)) return false;
    return true;
}

float AnimationCurve::Between(size_t next, float u) const {
    const Keyframe& b = keys[next];
    const Keyframe& a = keys[next - 1];
    const float span = b.time - a.time;
    switch (a.shape) {
    case KeyShape::Step:
        return a.value;
    case KeyShape::Smooth:
        return a.value + (b.value - a.value) * (u * u * (3 - 2 * u));
    case KeyShape::Bezier:
        return Bezier(a.value, a.value + a.outSlope * span / 3, b.value - b.inSlope * span / 3, b.value, u);
    case KeyShape::Linear:
        break;
    }
    return a.value + (b.value - a.value) * u;
}

} // namespace Engine
