#include "engine/animation/AnimationCurve.h"

#include <algorithm>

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
    // The last key at or before `time`, and the one after it (a later time, so no division by 0).
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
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
