/*
 * Reads a curve's value at a time, either by a fresh binary search or from a remembered segment
 * through Locate and At; between keys both ways end in Between, so they share one interpolation.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time` (a later time than the one before it, so no division by 0).
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    // With keys at 0, 1, 1 and 2 and time 1 this is 3, so the later key at 1 counts.
    const size_t index = static_cast<size_t>(next - keys.begin());
    return Between(index, Fraction(index, time));
}

float AnimationCurve::Evaluate(float time, size_t& segment) const {
    if (keys.empty()) return 0;
    return At(Locate(time, segment));
}

bool AnimationCurve::SameTimes(const AnimationCurve& other) const {
    if (keys.empty() || keys.size() != other.keys.size()) return false;
    // Compares bits, so 0 and -0 count as different times.
    for (size_t i = 0; i < keys.size(); ++i)
        if (std::bit_cast<uint32_t>(keys[i].time) != std::bit_cast<uint32_t>(other.keys[i].time)) return false;
    return true;
}

} // namespace Engine
