#pragma once
// What a shot would eat: the bots' forecast of the eat and combine steps on a list of values.
//
// The forecast follows the chain's rules on values alone: the inserted ball eats every equal
// neighbour on both sides at once and doubles (or becomes a prop ball when enough were eaten
// at a level that allows it, and then stops); when nothing is left to eat it combines with an
// equal neighbour behind (and goes on eating) or ahead (and both leave). Prop balls never eat
// and are never eaten. Ball motion, spawning and timing are left out.
#include <array>
#include <cstddef>
#include <vector>

namespace Sim {

// Which eats make a prop ball, by prop kind (frozen, fire, lightning, array, bomb).
struct PropRules {
    std::array<int, 5> runLength{4, 4, 4, 4, 4};
    std::array<bool, 5> unlocked{};
};

bool IsPropValue(int value);

// Balls removed from the chain (eaten, combined away, or the eater grown out of the chain) when a
// ball of `value` is inserted into `chain` (values from the path's start to its end) so that it
// stands at index `at` of the longer list.
int PredictEat(std::vector<int> chain, size_t at, int value, const PropRules& rules);

// The chain after such an insertion: what is left, each ball with the index it had in the
// chain before (-1 for the inserted ball), and how many balls were removed.
struct EatOutcome {
    std::vector<int> values;
    std::vector<int> origins;
    int removed = 0;
};
EatOutcome SimulateEat(const std::vector<int>& chain, size_t at, int value, const PropRules& rules);

} // namespace Sim
