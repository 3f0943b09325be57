/*
 * Checks the clock, which can be pinned to a chosen moment or follow the system, and the calendar
 * arithmetic of the date and time values it returns. A pinned moment is static state shared by the
 * whole process, so the tests that set one go back to the system clock before they end. The
 * calendar tests use fixed values and do not touch the clock.
 */
#include "engine/system/Clock.h"

#include "engine/core/Statics.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(ClockTest, FixedMomentHoldsUntilTheSystemClockIsRestored) {
    const LocalDateTime moment{2026, 3, 7, 9, 5, 30};
    Clock::SetFixed(moment);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), moment);

    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_TRUE(Clock::Now().IsValid());
}

TEST(ClockTest, AFixedMomentFixesUniversalTimeByTheOffset) {
    // The second argument is the offset from UTC in seconds. Taking two hours from 01:05:30
    // crosses midnight, so the universal date is the day before.
    Clock::SetFixed({2026, 3, 7, 1, 5, 30}, 2 * 3600); // 01:05:30 at UTC+2
    EXPECT_EQ(Clock::UtcNow(), (LocalDateTime{2026, 3, 6, 23, 5, 30}));
    EXPECT_EQ(Clock::UnixMilliseconds(), (LocalDateTime{2026, 3, 6, 23, 5, 30}.WallSeconds()) * 1000);
    // Without an offset, local and universal time are the same.
    Clock::SetFixed({2026, 3, 7, 9, 5, 30});
    EXPECT_EQ(Clock::UtcNow(), Clock::Now());
    ResetAllStatics();
}

TEST(ClockTest, TheSystemsUniversalTimeAgreesWithItsMilliseconds) {
    // The clock moves on between calls, so the reading is held between two others instead of
    // compared for equality. Dividing by 1000 drops the fraction of a second, which the reading
    // does not carry.
    const int64_t before = Clock::UnixMilliseconds();
    const LocalDateTime utc = Clock::UtcNow();
    const int64_t after = Clock::UnixMilliseconds();
    EXPECT_GT(before, (LocalDateTime{2024, 1, 1}.WallSeconds()) * 1000);
    EXPECT_GE(utc.WallSeconds(), before / 1000);
    EXPECT_LE(utc.WallSeconds(), after / 1000);
}

TEST(ClockTest, ResetAllStaticsRestoresTheSystemClock) {
    Clock::SetFixed({2001, 1, 1, 0, 0, 0});
    ResetAllStatics();
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_NE(Clock::Now().year, 2001);
}

TEST(LocalDateTimeTest, ValidityFollowsTheCalendar) {
    EXPECT_TRUE((LocalDateTime{2024, 2, 29, 23, 59, 59}.IsValid()));
    EXPECT_FALSE((LocalDateTime{2026, 2, 29, 0, 0, 0}.IsValid()));
    // Years divisible by 100 are leap years only if 400 divides them too: 1900 is not one, 2000
    // is.
    EXPECT_FALSE((LocalDateTime{1900, 2, 29, 0, 0, 0}.IsValid()));
    EXPECT_TRUE((LocalDateTime{2000, 2, 29, 0, 0, 0}.IsValid()));
    EXPECT_FALSE((LocalDateTime{2026, 13, 1, 0, 0, 0}.IsValid()));
    EXPECT_FALSE((LocalDateTime{2026, 4, 31, 0, 0, 0}.IsValid()));
    EXPECT_FALSE((LocalDateTime{2026, 1, 1, 24, 0, 0}.IsValid()));
    EXPECT_FALSE((LocalDateTime{0, 1, 1, 0, 0, 0}.IsValid()));
}

TEST(LocalDateTimeTest, DayNumbersCountFromTheEpoch) {
    EXPECT_EQ((LocalDateTime{1970, 1, 1}.DayNumber()), 0);
    // 30 years of 365 days, 7 leap days from 1972 to 1996, then 31 + 29 days: 10950 + 7 + 60 =
    // 11017.
    EXPECT_EQ((LocalDateTime{2000, 3, 1}.DayNumber()), 11017);
    EXPECT_EQ((LocalDateTime{1969, 12, 31}.DayNumber()), -1);
    EXPECT_EQ((LocalDateTime{2026, 1, 1}.DayNumber() - LocalDateTime{2025, 12, 31}.DayNumber()), 1);
}

TEST(LocalDateTimeTest, WallSecondsConvertBackToTheReading) {
    // Readings before 1970 give negative seconds, the second one being -1. Division that rounds
    // toward zero would put such a reading on the wrong day.
    for (const LocalDateTime& reading :
         {LocalDateTime{1970, 1, 1, 0, 0, 0}, LocalDateTime{1969, 12, 31, 23, 59, 59},
          LocalDateTime{2000, 2, 29, 12, 30, 1}, LocalDateTime{2026, 12, 31, 23, 59, 59},
          LocalDateTime{1, 1, 1, 0, 0, 0}, LocalDateTime{9999, 12, 31, 23, 59, 59}})
        EXPECT_EQ(LocalDateTime::FromWallSeconds(reading.WallSeconds()), reading) << reading.WallSeconds();
}

TEST(LocalDateTimeTest, DatesCompareAsWholeDays) {
    const LocalDateTime lateEvening{2026, 3, 7, 23, 59, 59};
    EXPECT_EQ(CompareDates(lateEvening, {2026, 3, 7, 0, 0, 0}), 0);
    EXPECT_GT(CompareDates({2026, 3, 8, 0, 0, 0}, lateEvening), 0);
    // The day number 20 is above 7, but the earlier month must decide.
    EXPECT_LT(CompareDates({2026, 2, 20, 12, 0, 0}, lateEvening), 0);
    EXPECT_GT(CompareDates({2026, 1, 1, 0, 0, 0}, {2025, 12, 31, 0, 0, 0}), 0);
}

TEST(LocalDateTimeTest, WholeDaysTruncateElapsedTime) {
    const LocalDateTime start{2026, 12, 23, 7, 5, 9};
    EXPECT_EQ(WholeDaysBetween(start, {2026, 12, 24, 7, 5, 8}), 0);
    EXPECT_EQ(WholeDaysBetween(start, {2026, 12, 24, 7, 5, 9}), 1);
    EXPECT_EQ(WholeDaysBetween(start, {2027, 1, 2, 7, 5, 9}), 10);
    // One day and one second back gives -1, where rounding down would give -2. The next case is
    // less than a day back and gives 0.
    EXPECT_EQ(WholeDaysBetween(start, {2026, 12, 22, 7, 5, 8}), -1);
    EXPECT_EQ(WholeDaysBetween(start, {2026, 12, 22, 8, 0, 0}), 0);
}

} // namespace
} // namespace Engine
