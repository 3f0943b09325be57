#pragma once
// Seedable random streams.
//
// Two streams keep play reproducible: Gameplay() drives everything that changes the game
// (ball orders, next values, chances); Cosmetic() drives what only looks different
// (particles, scatter). The same seed and the same inputs give the same game.
// The generator and its mappings are our own, so results match on every platform.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(uint64_t seed);

    uint32_t NextUInt();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [min, max].
    float Range(float min, float max);
    // A float in [0, 1].
    float Value();
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector2 OnUnitCircle();

    static Random& Gameplay();
    static Random& Cosmetic();
    // Seeds both streams from one number (the cosmetic one from a derived seed).
    static void SeedAll(uint64_t seed);

private:
    uint64_t state = 0;
    uint64_t increment = 0;
};

} // namespace Engine
