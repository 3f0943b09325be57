#include "engine/core/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using Engine::RadixSort;

namespace {

struct Item {
    uint64_t key;
    uint32_t order; // where it was before the sort
};

// Sorted as a stable comparison sort sorts them, for keys of every width up to 64 bits, with few
// and many distinct keys, with a digit all keys share, and for no, one or two records.
TEST(RadixSortTest, SortsAsAStableSortDoes) {
    std::mt19937_64 random(5);
    for (const int bits : {1, 7, 12, 13, 24, 34, 63, 64}) {
        for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{3000}}) {
            for (const uint64_t shared : {uint64_t{0}, uint64_t{0xabc} << 12}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, " << count << " items, shared " << shared);
                const uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
                std::vector<Item> items;
                for (uint32_t i = 0; i < count; ++i) {
                    // Every fourth key a repeat, so that equal keys show the order they keep.
                    const uint64_t key = i % 4 == 3 ? items[i - 1].key : (random() | shared) & mask;
                    items.push_back({key, i});
                }
                std::vector<Item> expected = items;
                std::stable_sort(expected.begin(), expected.end(),
                                 [](const Item& a, const Item& b) { return a.key < b.key; });
                std::vector<Item> scratch;
                RadixSort(items, scratch, bits, [](const Item& item) { return item.key; });
                ASSERT_EQ(items.size(), expected.size());
                for (size_t i = 0; i < items.size(); ++i) {
                    ASSERT_EQ(items[i].key, expected[i].key) << i;
                    ASSERT_EQ(items[i].order, expected[i].order) << i;
                }
            }
        }
    }
}

} // namespace
