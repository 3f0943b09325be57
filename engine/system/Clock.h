#pragma once
// Local and universal date and time for game logic.
//
// Game code never reads the wall clock directly: it asks Clock::Now() (local) or
// Clock::UtcNow() and Clock::UnixMilliseconds() (universal), which a test or a host can fix to
// a chosen moment. ResetAllStatics() puts the system clock back.
#include <cstdint>

namespace Engine {

// A calendar date and wall-clock time: local as the player's device shows it, or universal
// where a function says so.
struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1 … 12
    int day = 1;   // 1 … days of the month
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;

    // True when every field lies in its range (years 1 … 9999).
    bool IsValid() const;
    // Days since 1970-01-01 of this date, time of day ignored.
    int64_t DayNumber() const;
    // Seconds since 1970-01-01 00:00:00 of this wall-clock reading. Local time is taken as
    // it reads, so a change to or from summer time does not lengthen or shorten a day.
    int64_t WallSeconds() const;
    // The reading `seconds` after 1970-01-01 00:00:00.
    static LocalDateTime FromWallSeconds(int64_t seconds);
};

// Compares the dates only: negative when a's date is earlier, 0 on the same day, positive later.
int CompareDates(const LocalDateTime& a, const LocalDateTime& b);
// Whole elapsed days from `from` to `to`, truncated toward zero (23 hours give 0, -25 hours -1).
int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);
int DaysInMonth(int year, int month);

namespace Clock {
// The current local date and time: the fixed moment if one is set, else the system's.
LocalDateTime Now();
// The current universal (UTC) date and time.
LocalDateTime UtcNow();
// Milliseconds since 1970-01-01 00:00:00 UTC.
int64_t UnixMilliseconds();
// From now on Now() returns `moment` until it is changed again, and universal time stands at
// `moment` less the local offset from UTC (`utcOffsetSeconds`, +3600 for UTC+1).
void SetFixed(const LocalDateTime& moment, int utcOffsetSeconds = 0);
void UseSystemClock();
bool IsFixed();
} // namespace Clock

} // namespace Engine
