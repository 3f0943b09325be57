/*
 * Checks two text forms of a date and time against hand-written samples and by round trip. The
 * slash form carries no leading zeros and its reader gives back just the date; the padded form
 * with a space and colons reads back in full.
 */
#include "frame/TimeText.h"

#include <gtest/gtest.h>

namespace Frame {
namespace {

using Engine::LocalDateTime;

TEST(TimeTextTest, TimeTextHasNoLeadingZeros) {
    EXPECT_EQ(FormatTimeText({2026, 3, 7, 9, 5, 30}), "2026/3/7/9/5/30");
    EXPECT_EQ(FormatTimeText({2026, 12, 31, 23, 59, 0}), "2026/12/31/23/59/0");
}

TEST(TimeTextTest, TheDateOfATimeTextComesFromItsFirstThreeParts) {
    EXPECT_EQ(ParseTimeTextDate("2026/3/7/23/59/59"), (LocalDateTime{2026, 3, 7}));
    EXPECT_EQ(ParseTimeTextDate("2026/03/07"), (LocalDateTime{2026, 3, 7}));
    EXPECT_EQ(ParseTimeTextDate("2026/3/7/whatever"), (LocalDateTime{2026, 3, 7}));
    EXPECT_EQ(ParseTimeTextDate(FormatTimeText({2024, 2, 29, 1, 2, 3})), (LocalDateTime{2024, 2, 29}));

    // Rejected are missing or empty parts, month 13, 30 February, year 0, a sign, a leading space,
    // letters inside the day and the wrong separator. Text after a third slash is not looked at,
    // as the "whatever" case above shows.
    for (const char* bad : {"", "2026", "2026/3", "2026/3/", "/3/7", "2026/13/1/0/0/0", "2026/2/30/0/0/0",
                            "a/b/c", "2026/-3/7", " 2026/3/7", "2026/3/7x/1", "2026-03-07", "0/1/1"})
        EXPECT_FALSE(ParseTimeTextDate(bad).has_value()) << bad;
}

TEST(TimeTextTest, DateTextsParseBackWithOneParser) {
    const LocalDateTime moment{2026, 12, 23, 7, 5, 9};
    EXPECT_EQ(FormatDateTimeText(moment), "2026/12/23 07:05:09");
    EXPECT_EQ(FormatShortDateText(moment), "2026/12/23");
    EXPECT_EQ(ParseDateText(FormatDateTimeText(moment)), moment);
    // The short form holds no time, so the hour, minute and second come back at their defaults
    // instead of 7, 5 and 9.
    EXPECT_EQ(ParseDateText(FormatShortDateText(moment)), (LocalDateTime{2026, 12, 23}));

    // A space after the date demands a complete time in range, so "07:05" without seconds fails.
    // The six-part slash form is refused here too: the two forms need their own readers.
    for (const char* bad :
         {"", "2026/12/23 ", "2026/12/23 07:05", "2026/12/23 24:00:00", "2026/12/23 07:60:00", "2026/12/32",
          "2026-12-23", "2026/12/23/7/5/9", "12/23/2026 07:05:09 PM", "abc"})
        EXPECT_FALSE(ParseDateText(bad).has_value()) << bad;
}

} // namespace
} // namespace Frame
