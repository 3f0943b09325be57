#pragma once
// The draws the person-like bots make from their own stream: think times and aim errors.
#include <cstdint>

#include "engine/core/Random.h"

namespace Sim {

class BotRandom {
public:
    // `salt` keeps two bots given the same seed on different streams, and both apart from the
    // game's own streams, which are seeded with the seed itself.
    BotRandom(uint64_t seed, uint64_t salt) : random(seed ^ salt) {}

    // A time with this mean, skewed as reaction times are: most near the mean, a few long
    // (a gamma distribution of shape 4).
    float ThinkTime(float mean);
    // A normal draw with mean 0.
    float Normal(float sigma);
    // True with this chance.
    bool Chance(float chance);

private:
    // In (0, 1]: safe to take the logarithm of.
    float Open();

    Engine::Random random;
};

} // namespace Sim
