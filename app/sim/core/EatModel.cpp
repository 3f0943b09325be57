/*
 * Works out on plain numbers what inserting one ball does to a chain. The ball is put in place and
 * then eats runs of its own value, growing after each, until no equal neighbour is left, it
 * becomes a prop ball or it grows out of the chain. A parallel list of origins goes through the
 * same edits, so callers can match the survivors to the balls they knew.
 */
#include "sim/core/EatModel.h"

#include <bit>

namespace Sim {

namespace {

// The value of a single base and of a double base for each prop kind.
constexpr std::array<int, 5> kBase{2, 8, 4, 32, 16};
constexpr std::array<int, 5> kDoubleBase{64, 256, 128, 1024, 512};
constexpr int kLargestValue = 2048; // an eater that grows to this leaves the chain

// The eater's value after eating `eaten` balls at once.
int Grow(int value, int eaten, const PropRules& rules) {
    for (size_t kind = 0; kind < kBase.size(); ++kind) {
        // A prop ball is its base plus one: a 4 that eats 4 balls with that kind unlocked and a
        // run length of 4 becomes 5, otherwise 8. `eaten` leaves out the eater itself.
        const bool base = value == kBase[kind] || value == kDoubleBase[kind];
        if (base && rules.unlocked[kind] && eaten >= rules.runLength[kind]) return value + 1;
    }
    return value * 2;
}

} // namespace

bool IsPropValue(int value) {
    // The lower bound keeps out 2, an ordinary ball whose value less one is 1, also a single bit.
    return value > 2 && std::has_single_bit(static_cast<unsigned>(value - 1));
}

int PredictEat(std::vector<int> chain, size_t at, int value, const PropRules& rules) {
    return SimulateEat(chain, at, value, rules).removed;
}

EatOutcome SimulateEat(const std::vector<int>& chain, size_t at, int value, const PropRules& rules) {
    if (at > chain.size()) at = chain.size();
    EatOutcome out{chain, {}, 0};
    for (size_t i = 0; i < chain.size(); ++i)
        out.origins.push_back(static_cast<int>(i));
    std::vector<int>& values = out.values;
    const auto offset = [](size_t i) { return static_cast<std::ptrdiff_t>(i); };
    values.insert(values.begin() + offset(at), value);
    out.origins.insert(out.origins.begin() + offset(at), -1);
    size_t eater = at;
    // Shooting a 2 at index 2 of {4, 2, 2} gives {4, 2, 2, 2}. The eater takes both 2s and becomes
    // 4, then takes the 4 and becomes 8, leaving {8} with origins {-1} and 3 removed. Each round
    // removes at least one ball, so the loop ends.
    while (!IsPropValue(values[eater])) {
        const int current = values[eater];
        size_t first = eater;
        while (first > 0 && values[first - 1] == current)
            --first;
        size_t last = eater;
        while (last + 1 < values.size() && values[last + 1] == current)
            ++last;
        const int eaten = static_cast<int>(last - first);
        if (eaten == 0) break;
        out.removed += eaten;
        // The balls behind the eater's index go last: erasing the higher indices first keeps
        // `first` and `eater` valid for the second erase. The eater then stands at `first`.
        for (std::vector<int>* list : {&values, &out.origins}) {
            list->erase(list->begin() + offset(eater) + 1, list->begin() + offset(last) + 1);
            list->erase(list->begin() + offset(first), list->begin() + offset(eater));
        }
        eater = first;
        const int grown = Grow(current, eaten, rules);
        if (grown >= kLargestValue) {
            values.erase(values.begin() + offset(eater));
            out.origins.erase(out.origins.begin() + offset(eater));
            ++out.removed;
            return out;
        }
        values[eater] = grown;
    }
    return out;
}

} // namespace Sim
