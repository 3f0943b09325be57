#include "engine/core/PlacePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using Engine::PlacePool;

namespace {

// Blocks of four places of 24 bytes, so that ten places span three blocks.
using SmallPool = PlacePool<24, 4>;

// Places taken in a row lie one after another within a block, each aligned; over several blocks
// none overlaps another, and each keeps what is written in it.
TEST(PlacePoolTest, PlacesTakenInARowLieOneAfterAnotherAndKeepWhatIsWritten) {
    SmallPool pool;
    std::vector<char*> places;
    for (int i = 0; i < 10; ++i) {
        places.push_back(static_cast<char*>(pool.Take()));
        std::memset(places.back(), i + 1, 24);
    }
    const std::ptrdiff_t step = places[1] - places[0];
    EXPECT_GE(step, 24);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(places[i]) % alignof(std::max_align_t), 0u);
        if (i % 4 != 0) {
            EXPECT_EQ(places[i] - places[i - 1], step) << "place " << i;
        }
        EXPECT_TRUE(std::all_of(places[i], places[i] + 24, [&](char c) { return c == static_cast<char>(i + 1); }))
            << "place " << i << " was written over";
    }
    std::vector<char*> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i] - sorted[i - 1], step);
}

// Freed places are taken again before new ones are cut, the last freed first.
TEST(PlacePoolTest, FreedPlacesAreTakenAgainLastFreedFirst) {
    SmallPool pool;
    void* first = pool.Take();
    void* second = pool.Take();
    void* third = pool.Take();
    pool.Give(first);
    pool.Give(third);
    EXPECT_EQ(pool.Take(), third);
    EXPECT_EQ(pool.Take(), first);
    void* fresh = pool.Take();
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_NE(fresh, third);
}

} // namespace
