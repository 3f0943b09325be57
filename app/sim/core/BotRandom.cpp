/*
 * Shapes uniform draws from one random stream into think times, aim errors and yes/no choices, so
 * each call moves the stream on for the calls after it.
 */
#include "sim/core/BotRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Sim {

namespace {

constexpr int kThinkShape = 4;

} // namespace

float BotRandom::Open() {
    return std::max(random.Value(), 1e-7f);
}

float BotRandom::ThinkTime(float mean) {
    float sum = 0;
    for (int i = 0; i < kThinkShape; ++i)
        sum -= std::log(Open());
    return mean * sum / kThinkShape;
}

float BotRandom::Normal(float sigma) {
    // The Box-Muller method: one draw gives the radius, a second the angle.
    const float radius = std::sqrt(-2 * std::log(Open()));
    return sigma * radius * std::cos(2 * std::numbers::pi_v<float> * random.Value());
}

bool BotRandom::Chance(float chance) {
    return random.Value() < chance;
}

} // namespace Sim
