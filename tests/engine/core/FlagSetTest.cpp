#include "engine/core/FlagSet.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::FlagSet;

namespace {

FlagSet WithFlags(size_t size, const std::vector<size_t>& set) {
    FlagSet flags;
    for (size_t i = 0; i < size; ++i)
        flags.PushBack();
    for (size_t i : set)
        flags.Set(i, true);
    return flags;
}

} // namespace

// Next finds each set flag in turn, across and at the edges of the 64-flag words, and then
// the end.
TEST(FlagSetTest, NextVisitsTheSetFlagsInOrder) {
    const std::vector<std::vector<size_t>> cases = {{}, {0}, {63}, {64}, {0, 63, 64, 127, 128, 199}, {5, 130}};
    for (const std::vector<size_t>& set : cases) {
        const FlagSet flags = WithFlags(200, set);
        std::vector<size_t> seen;
        for (size_t i = flags.Next(0); i < flags.Size(); i = flags.Next(i + 1))
            seen.push_back(i);
        EXPECT_EQ(seen, set);
    }
    EXPECT_EQ(WithFlags(200, {199}).Next(200), 200u);
    EXPECT_EQ(FlagSet().Next(0), 0u);
}

// Cleared flags stay clear, and places dropped by Resize come back clear when added again.
TEST(FlagSetTest, ClearingAndShrinkingLeaveNoFlagBehind) {
    FlagSet flags = WithFlags(130, {3, 70, 100, 129});
    flags.Set(70, false);
    EXPECT_EQ(flags.Next(4), 100u);
    EXPECT_TRUE(flags.Test(3));
    EXPECT_FALSE(flags.Test(70));
    flags.Resize(100);
    EXPECT_EQ(flags.Next(4), 100u) << "the end";
    for (int i = 0; i < 30; ++i)
        flags.PushBack();
    EXPECT_EQ(flags.Next(4), 130u) << "the old flags at 100 and 129 are gone";
}
