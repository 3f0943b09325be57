#pragma once
// A keyframed curve of one float over time.
//
// Keys are in time order. Before the first key the curve holds the first value, after the last
// it holds the last. Between two keys the earlier key's shape says how the value travels:
//   Linear  straight from one value to the next
//   Smooth  smooth-step: eases out of the first value and into the next
//   Bezier  a cubic Bezier through the two values whose inner control points follow the first
//           key's outSlope and the next key's inSlope (value units per second)
//   Step    holds the first value until the next key's time
// Two keys at the same time make a jump: the later one counts from that time on.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {

enum class KeyShape { Linear, Smooth, Bezier, Step };

struct Keyframe {
    float time = 0;
    float value = 0;
    KeyShape shape = KeyShape::Linear; // from this key to the next
    float inSlope = 0;                 // Bezier only: the slope arriving at this key
    float outSlope = 0;                // Bezier only: the slope leaving this key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys must be in time order (the file loader checks that).
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // The same value, starting the key search at `segment` (the key after the last time's,
    // kept by the caller between calls): times that move on within a segment or into the next
    // one find their keys at once; any other time searches as Evaluate does.
    float Evaluate(float time, size_t& segment) const;

    // Evaluate in two halves, for curves whose keys lie at the same times (SameTimes): where a
    // time falls among the keys is found once, and each curve's value read from it.
    struct Position {
        int side = 0;    // -1 at or before the first key, 1 at or after the last, 0 between
        size_t next = 0; // between: the first key after the time
        float u = 0;     // between: the fraction of the way from keys[next - 1] to keys[next]
    };
    // Not for a curve without keys.
    Position Locate(float time, size_t& segment) const;
    float At(const Position& position) const;
    // Both have keys, as many, at the very same times.
    bool SameTimes(const AnimationCurve& other) const;
    const std::vector<Keyframe>& Keys() const { return keys; }
    // How far a Smooth key's value has eased towards the next one, a fraction u of the way.
    static float SmoothStep(float u) { return u * u * (3 - 2 * u); }

private:
    // The value between keys[next - 1] and keys[next], a fraction u of the way.
    float Between(size_t next, float u) const;
    // The fraction of the way `time` lies from keys[next - 1] to keys[next].
    float Fraction(size_t next, float time) const {
        return (time - keys[next - 1].time) / (keys[next].time - keys[next - 1].time);
    }

    std::vector<Keyframe> keys;
};

// Inline: called for every curve of every animator in every frame.
inline AnimationCurve::Position AnimationCurve::Locate(float time, size_t& segment) const {
    if (time <= keys.front().time) return {-1, 0, 0};
    if (time >= keys.back().time) return {1, 0, 0};
    // keys[i] is the first key after `time` when the key before it is at or before `time`.
    const auto fits = [&](size_t i) {
        return i >= 1 && i < keys.size() && keys[i - 1].time <= time && time < keys[i].time;
    };
    if (!fits(segment)) {
        if (fits(segment + 1)) {
            ++segment;
        } else {
            const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                               [](float t, const Keyframe& key) { return t < key.time; });
            segment = static_cast<size_t>(next - keys.begin());
        }
    }
    return {0, segment, Fraction(segment, time)};
}

inline float AnimationCurve::Between(size_t next, float u) const {
    const Keyframe& b = keys[next];
    const Keyframe& a = keys[next - 1];
    switch (a.shape) {
    case KeyShape::Step:
        return a.value;
    case KeyShape::Smooth:
        return a.value + (b.value - a.value) * SmoothStep(u);
    case KeyShape::Bezier: {
        const float span = b.time - a.time;
        const float from = a.value;
        const float control1 = a.value + a.outSlope * span / 3;
        const float control2 = b.value - b.inSlope * span / 3;
        const float to = b.value;
        const float v = 1 - u;
        return v * v * v * from + 3 * v * v * u * control1 + 3 * v * u * u * control2 + u * u * u * to;
    }
    case KeyShape::Linear:
        break;
    }
    return a.value + (b.value - a.value) * u;
}

inline float AnimationCurve::At(const Position& position) const {
    if (position.side < 0) return keys.front().value;
    if (position.side > 0) return keys.back().value;
    return Between(position.next, position.u);
}

} // namespace Engine
