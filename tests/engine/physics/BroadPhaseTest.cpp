#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

using Pair = std::pair<uint32_t, uint32_t>;

// Every overlapping pair the grid reports, lower id first, each checked to come once.
std::vector<Pair> FoundPairs(const BroadPhase& broadPhase, uint32_t idLimit) {
    std::vector<Pair> found;
    for (uint32_t id = 0; id < idLimit; ++id) {
        if (!broadPhase.Contains(id)) continue;
        std::vector<uint32_t> others;
        broadPhase.ForEachOverlap(id, [&](uint32_t other) { others.push_back(other); });
        std::sort(others.begin(), others.end());
        EXPECT_EQ(std::adjacent_find(others.begin(), others.end()), others.end()) << "twice for " << id;
        for (uint32_t other : others)
            if (id < other) found.emplace_back(id, other);
    }
    return found;
}

// The pairs with a marked member from the walk, lower id first, each checked to come once.
std::vector<Pair> MarkedPairs(const BroadPhase& broadPhase, const std::vector<bool>& marked) {
    std::vector<uint32_t> markedIds;
    for (uint32_t id = 0; id < marked.size(); ++id)
        if (marked[id] && broadPhase.Contains(id)) markedIds.push_back(id);
    std::vector<Pair> found;
    broadPhase.ForEachMarkedPair(
        [&](uint32_t id) { return marked[id]; }, markedIds,
        [&](uint32_t a, uint32_t b) { found.emplace_back(std::min(a, b), std::max(a, b)); },
        [&](uint32_t id) { EXPECT_TRUE(broadPhase.Contains(id)) << "fetching ahead " << id; });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a pair twice";
    return found;
}

std::vector<Pair> BruteForce(const std::vector<Aabb>& bounds, const std::vector<bool>& in,
                             const std::vector<bool>* marked = nullptr) {
    std::vector<Pair> expected;
    for (uint32_t i = 0; i < bounds.size(); ++i)
        for (uint32_t j = i + 1; j < bounds.size(); ++j)
            if (in[i] && in[j] && bounds[i].Overlaps(bounds[j]) && (!marked || (*marked)[i] || (*marked)[j]))
                expected.emplace_back(i, j);
    return expected;
}

} // namespace

// Bounds spread over a plane, as a flat scene's are, lie in one layer of cells: the grid starts
// its cells so that the members' median centre lies in the middle of one.
TEST(BroadPhaseTest, BoundsOnAPlaneLieInOneLayerOfCells) {
    BroadPhase broadPhase;
    std::vector<Aabb> bounds;
    for (int i = 0; i < 41; ++i) {
        const Vector3 centre(4.0f * static_cast<float>(i) - 7, 3, 0);
        bounds.push_back({centre - Vector3(0.5f, 0.5f, 0.5f), centre + Vector3(0.5f, 0.5f, 0.5f)});
        broadPhase.Set(static_cast<uint32_t>(i), bounds.back());
    }
    broadPhase.Rebuild(); // cells of four units, one for each member
    EXPECT_EQ(broadPhase.CellsInUse(), bounds.size());
    bounds[7].max.x += 3.5f; // now over its neighbour, and in two cells
    broadPhase.Set(7, bounds[7]);
    EXPECT_EQ(broadPhase.CellsInUse(), bounds.size());
    EXPECT_EQ(FoundPairs(broadPhase, 41), (std::vector<Pair>{{7, 8}}));
}

// Bounds come, move (a little, or across the field, or grow into large ones), go and change
// id; after each round the broad phase reports exactly the overlapping pairs, whether or not it
// was rebuilt or compacted since, by a query for each member and by the walk over marked
// pairs: with a grid, and with too few members for one (every member tested against the rest).
class BroadPhaseModes : public ::testing::TestWithParam<size_t> {};

INSTANTIATE_TEST_SUITE_P(BroadPhaseTest, BroadPhaseModes, ::testing::Values(BroadPhase::kGridFrom, 1000),
                         [](const auto& info) { return info.param < 1000 ? "Grid" : "NoGrid"; });

TEST_P(BroadPhaseModes, FindsExactlyTheOverlappingPairsAsBoundsMoveComeAndGo) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-10, 10), extent(0.1f, 2.0f), nudge(-0.3f, 0.3f), chance(0, 1);
    auto randomBox = [&] {
        const Vector3 center(place(random), place(random) * 0.2f, place(random));
        const Vector3 half(extent(random), extent(random), extent(random));
        return Aabb{center - half, center + half};
    };
    std::vector<Aabb> bounds;
    for (int i = 0; i < 300; ++i)
        bounds.push_back(randomBox());
    // Two that only touch, one spread over several cells, and one that holds everything.
    bounds.push_back({{20, 0, 0}, {21, 1, 1}});
    bounds.push_back({{21, 1, 1}, {22, 2, 2}});
    bounds.push_back({{-3, -1, -3}, {7, 1, 7}});
    bounds.push_back({{-30, -30, -30}, {30, 30, 30}});
    std::vector<bool> in(bounds.size(), true);

    BroadPhase broadPhase(GetParam(), 0); // fetching ahead from the first member
    for (uint32_t id = 0; id < bounds.size(); ++id)
        broadPhase.Set(id, bounds[id]);
    const auto idLimit = static_cast<uint32_t>(bounds.size());
    EXPECT_EQ(FoundPairs(broadPhase, idLimit), BruteForce(bounds, in)) << "before any rebuild";
    broadPhase.Rebuild();
    EXPECT_EQ(FoundPairs(broadPhase, idLimit), BruteForce(bounds, in)) << "after the first rebuild";

    for (int round = 0; round < 12; ++round) {
        for (uint32_t id = 0; id < idLimit; ++id) {
            const float roll = chance(random);
            if (!in[id]) {
                if (roll < 0.3f) {
                    in[id] = true;
                    broadPhase.Set(id, bounds[id] = randomBox());
                }
                continue;
            }
            if (roll < 0.4f) {
                const Vector3 step(nudge(random), nudge(random), nudge(random));
                bounds[id] = {bounds[id].min + step, bounds[id].max + step};
            } else if (roll < 0.5f) {
                bounds[id] = randomBox();
            } else if (roll < 0.52f) {
                bounds[id] = bounds[id].Expanded(12); // large now
            } else if (roll < 0.58f) {
                in[id] = false;
                broadPhase.Remove(id);
                continue;
            } else {
                continue;
            }
            broadPhase.Set(id, bounds[id]);
        }
        // The last member takes the place of one that left, as the physics registry does.
        const auto hole = static_cast<uint32_t>(std::find(in.begin(), in.end(), false) - in.begin());
        if (hole < idLimit - 1 && in[idLimit - 1]) {
            broadPhase.Renumber(idLimit - 1, hole);
            std::swap(bounds[hole], bounds[idLimit - 1]);
            in[hole] = true;
            in[idLimit - 1] = false;
        }
        if (round == 6) broadPhase.Rebuild();
        if (round == 9) {
            broadPhase.Compact();
            EXPECT_EQ(broadPhase.EmptyCells(), 0u);
        }
        ASSERT_EQ(FoundPairs(broadPhase, idLimit), BruteForce(bounds, in)) << "round " << round;
        std::vector<bool> marked(idLimit);
        for (uint32_t id = 0; id < idLimit; ++id)
            marked[id] = chance(random) < 0.3f;
        ASSERT_EQ(MarkedPairs(broadPhase, marked), BruteForce(bounds, in, &marked)) << "round " << round;
        EXPECT_EQ(broadPhase.Count(), static_cast<size_t>(std::count(in.begin(), in.end(), true)));
    }
}

// Bounds piled on one spot, as balls waiting behind the gutter's start are, fill one cell's
// list past what it holds in place and empty it again, one member at a time in a mixed order,
// with a renumbering while it is long: the pairs stay exact each time.
TEST(BroadPhaseTest, APiledCellKeepsExactPairsAsItsListGrowsAndShrinks) {
    constexpr uint32_t kPile = 16;
    std::vector<Aabb> bounds;
    for (uint32_t i = 0; i < kPile; ++i)
        bounds.push_back({{0.1f * static_cast<float>(i % 3), 0, 0}, {1, 1, 1}});
    bounds.push_back({{5, 0, 0}, {6, 1, 1}}); // apart, to give the grid a second size
    std::vector<bool> in(bounds.size(), false);
    BroadPhase broadPhase(1); // a grid, few as they are
    auto check = [&](const char* when) {
        const auto idLimit = static_cast<uint32_t>(bounds.size());
        EXPECT_EQ(FoundPairs(broadPhase, idLimit), BruteForce(bounds, in)) << when;
        std::vector<bool> marked(idLimit);
        for (uint32_t id = 0; id < idLimit; id += 2)
            marked[id] = true;
        EXPECT_EQ(MarkedPairs(broadPhase, marked), BruteForce(bounds, in, &marked)) << when;
    };
    in.back() = true;
    broadPhase.Set(kPile, bounds.back());
    broadPhase.Rebuild();
    for (uint32_t id = 0; id < kPile; ++id) {
        in[id] = true;
        broadPhase.Set(id, bounds[id]);
        check("growing");
    }
    // The apart one takes the place of a piled one, then the pile empties from the middle out.
    broadPhase.Remove(4);
    in[4] = false;
    broadPhase.Renumber(kPile, 4);
    std::swap(bounds[4], bounds[kPile]);
    in[4] = true;
    in[kPile] = false;
    check("renumbered");
    for (uint32_t id : {5u, 0u, 9u, 13u, 3u, 15u, 7u, 1u, 11u, 8u, 2u, 14u, 10u, 6u, 12u}) {
        in[id] = false;
        broadPhase.Remove(id);
        check("shrinking");
    }
}

// Bounds moved to the edges of the cells and beyond: onto cell borders, far past the packed
// range (where cells are clamped), to values that are not numbers and back, each time checked
// against every pair. The quick test for bounds that keep their cells must not keep stale ones.
TEST(BroadPhaseTest, BoundsMovedOntoBordersAndFarAwayKeepExactPairs) {
    constexpr float kFar = 1e30f;
    const float nan = std::nanf("");
    std::vector<Aabb> bounds;
    for (int i = 0; i < 6; ++i)
        bounds.push_back({{static_cast<float>(i), 0, 0}, {static_cast<float>(i) + 0.5f, 0.5f, 0.5f}});
    std::vector<bool> in(bounds.size(), true);
    BroadPhase broadPhase(1); // a grid, few as they are
    for (uint32_t id = 0; id < bounds.size(); ++id)
        broadPhase.Set(id, bounds[id]);
    // Cells of two units (four half-unit extents), the median centre (3.25) in the middle of
    // one: borders along x at 0.25 plus the even numbers.
    broadPhase.Rebuild();
    // Where member 1 goes along x (its y and z stay 0 to 1); member 5 follows half a unit on.
    const std::pair<float, float> spans[] = {
        {2.25f, 3.25f}, {2.25f, 4.25f}, {2.75f, 4.25f}, {kFar, kFar * 1.5f}, {-kFar, -kFar * 0.5f}, {nan, 1},
        {0.5f, nan},    {0.5f, 1.5f},   {-0.0f, 1},     {4.249f, 5.249f},    {4.25f, 6.25f},         {4.25f, 4.25f},
        {kFar * 2, kFar * 3}, {1.25f, 1.75f}, {0.25f, 2.25f}, {2, 4}};
    const auto idLimit = static_cast<uint32_t>(bounds.size());
    for (size_t step = 0; step < std::size(spans); ++step) {
        const auto [from, to] = spans[step];
        bounds[1] = {{from, 0, 0}, {to, 1, 1}};
        bounds[5] = {{from + 0.5f, 0, 0}, {to + 0.5f, 1, 1}};
        broadPhase.Set(1, bounds[1]);
        broadPhase.Set(5, bounds[5]);
        SCOPED_TRACE(testing::Message() << "step " << step);
        ASSERT_EQ(FoundPairs(broadPhase, idLimit), BruteForce(bounds, in));
        std::vector<bool> marked(idLimit);
        marked[1] = true;
        ASSERT_EQ(MarkedPairs(broadPhase, marked), BruteForce(bounds, in, &marked));
    }
}
