/*
 * Turns a 64-bit state into repeatable numbers: a draw advances the state one step, and the
 * integers, floats and points are mapped from such draws. The order and number of calls therefore
 * shape what a stream gives later. The two shared streams sit in one resettable static.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/math/Mathf.h"

namespace Engine {

// PCG32 (permuted congruential generator, XSH RR variant).
void Random::SetSeed(uint64_t seed) {
    state = 0;
    // The increment must be odd for the full period, hence the low bit; seed 3 gives 7.
    increment = (seed << 1u) | 1u;
    NextUInt();
    state += seed + 0x853c49e6748fea9bULL;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rotation is 0, into a shift by 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    // For a span of 10 the limit is 4294967290; without a redraw, remainders 0 to 5 would come up
    // slightly more often.
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2 * kPi);
    float radius = std::sqrt(std::max(0.0f, 1 - z * z));
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root spreads points evenly.
    return OnUnitSphere() * std::cbrt(Value());
}

Vector2 Random::OnUnitCircle() {
    float angle = Range(0.0f, 2 * kPi);
    return {std::cos(angle), std::sin(angle)};
}

Vector2 Random::InsideUnitCircle() {
    return OnUnitCircle() * std::sqrt(Value());
}

namespace {
struct Streams {
    Random gameplay{1};
    Random cosmetic{0x9e3779b97f4a7c15ULL};
};
ResettableStatic<Streams> streams;
} // namespace

Random& Random::Gameplay() {
    return streams->gameplay;
}
Random& Random::Cosmetic() {
    return streams->cosmetic;
}

void Random::SeedAll(uint64_t seed) {
    streams->gameplay.SetSeed(seed);
    streams->cosmetic.SetSeed(seed ^ 0x9e3779b97f4a7c15ULL);
}

} // namespace Engine
