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
        const bool base = value == kBase[kind] || value == kDoubleBase[kind];
        if (base && rules.unlocked[kind] && eaten >= rules.runLength[kind]) return value + 1;
    }
    return value * 2;
}

} // namespace

bool IsPropValue(int value) {
    return value > 2 && std::has_single_bit(static_cast<unsigned>(value - 1));
}

int PredictEat(std::vector<int> chain, size_t at, int value, const PropRules& rules) {
    if (at > chain.size()) at = chain.size();
    chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(at), value);
    size_t eater = at;
    int removed = 0;
    while (!IsPropValue(chain[eater])) {
        const int current = chain[eater];
        size_t first = eater;
        while (first > 0 && chain[first - 1] == current)
            --first;
        size_t last = eater;
        while (last + 1 < chain.size() && chain[last + 1] == current)
            ++last;
        const int eaten = static_cast<int>(last - first);
        if (eaten == 0) break;
        removed += eaten;
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(eater) + 1,
                    chain.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(first),
                    chain.begin() + static_cast<std::ptrdiff_t>(eater));
        eater = first;
        const int grown = Grow(current, eaten, rules);
        if (grown >= kLargestValue) return removed + 1;
        chain[eater] = grown;
    }
    return removed;
}

} // namespace Sim
