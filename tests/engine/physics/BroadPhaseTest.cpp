#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Engine;

TEST(BroadPhaseTest, FindsExactlyTheOverlappingPairsOnce) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-10, 10), extent(0.1f, 2.0f);
    std::vector<Aabb> bounds;
    for (int i = 0; i < 300; ++i) {
        const Vector3 center(place(random), place(random) * 0.2f, place(random));
        const Vector3 half(extent(random), extent(random), extent(random));
        bounds.push_back({center - half, center + half});
    }
    // Two that only touch, one spread over several cells, and one that holds everything.
    bounds.push_back({{20, 0, 0}, {21, 1, 1}});
    bounds.push_back({{21, 1, 1}, {22, 2, 2}});
    bounds.push_back({{-3, -1, -3}, {7, 1, 7}});
    bounds.push_back({{-30, -30, -30}, {30, 30, 30}});

    std::vector<BroadPhase::Pair> expected;
    for (uint32_t i = 0; i < bounds.size(); ++i)
        for (uint32_t j = i + 1; j < bounds.size(); ++j)
            if (bounds[i].Overlaps(bounds[j])) expected.emplace_back(i, j);

    BroadPhase broadPhase;
    std::vector<BroadPhase::Pair> found;
    broadPhase.FindPairs(bounds, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}
