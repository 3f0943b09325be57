/*
 * Checks the reader of level ranges written as first-last: one level may be both ends, and other
 * text throws instead of being read in part.
 */
#include "sim/core/LevelRange.h"

#include <gtest/gtest.h>

#include "sim/core/SimErrors.h"

namespace {

TEST(ParseLevelRangeTest, ReadsTheFirstAndTheLastLevel) {
    const Sim::LevelRange range = Sim::ParseLevelRange("3-17");
    EXPECT_EQ(range.first, 3);
    EXPECT_EQ(range.last, 17);
    const Sim::LevelRange one = Sim::ParseLevelRange("4-4");
    EXPECT_EQ(one.first, 4);
    EXPECT_EQ(one.last, 4);
}

TEST(ParseLevelRangeTest, AnythingElseIsAnInputError) {
    // Levels start at 1, the ends may not be swapped, and 99999999999 does not fit an int.
    for (const char* text : {"", "5", "-", "1-", "-3", "a-b", "1-2-3", "+1-2", "1-+2", " 1-2", "1-2 ",
                             "1.5-2", "0-3", "-1-3", "5-3", "1-99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Sim::ParseLevelRange(text), Sim::InputError);
    }
}

} // namespace
