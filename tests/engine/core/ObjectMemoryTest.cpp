#include "engine/core/ObjectMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

struct Place {
    char* start;
    std::size_t size;
};

// Places of every size up to past the largest pooled one, over several blocks, filled with a
// mark: none overlaps another or the general heap's, each is aligned, and each keeps its mark.
TEST(ObjectMemoryTest, PlacesOfAllSizesNeverOverlapAndKeepWhatIsWritten) {
    std::vector<Place> places;
    std::size_t total = 0;
    for (std::size_t round = 0; total < (24u << 20); ++round)
        for (std::size_t size = 1; size <= 5000; size += 1 + size / 3) {
            auto* start = static_cast<char*>(ObjectMemory::Take(size));
            std::memset(start, static_cast<int>(places.size() % 251), size);
            places.push_back({start, size});
            total += size;
        }
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(places[i].start) % 16, 0u);
        const char mark = static_cast<char>(i % 251);
        EXPECT_TRUE(std::all_of(places[i].start, places[i].start + places[i].size, [&](char c) { return c == mark; }))
            << "place " << i << " of " << places[i].size << " bytes was written over";
    }
    std::vector<Place> sorted = places;
    std::sort(sorted.begin(), sorted.end(), [](const Place& a, const Place& b) { return a.start < b.start; });
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_LE(sorted[i - 1].start + sorted[i - 1].size, sorted[i].start);
    for (const Place& place : places)
        ObjectMemory::Give(place.start, place.size);
}

#if !defined(__SANITIZE_ADDRESS__) // the address checker's builds take every place from the heap
// A place given back is the next one taken for an object of its size, rounded to a cache line.
TEST(ObjectMemoryTest, AGivenBackPlaceIsReusedForTheSameSize) {
    void* first = ObjectMemory::Take(3500);
    void* second = ObjectMemory::Take(3500);
    ObjectMemory::Give(first, 3500);
    EXPECT_EQ(ObjectMemory::Take(3490), first);
    void* third = ObjectMemory::Take(3500);
    EXPECT_NE(third, second);
    ObjectMemory::Give(first, 3490);
    ObjectMemory::Give(third, 3500);
    ObjectMemory::Give(second, 3500);
}

TEST(ObjectMemoryTest, EveryPooledPlaceStartsACacheLine) {
    for (std::size_t size : {1u, 40u, 100u, 488u, 4096u}) {
        void* place = ObjectMemory::Take(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(place) % 64, 0u) << size << " bytes";
        ObjectMemory::Give(place, size);
    }
}
#endif

} // namespace
