/*
 * Supplies the current date and time, from the system or from one fixed moment, and does the
 * calendar arithmetic on such readings. Readings are compared and subtracted as day numbers or
 * seconds, and FromWallSeconds() turns a count back into a date. Now() returns the fixed reading
 * as it stands, while UnixMilliseconds() takes the offset off that same reading and UtcNow()
 * builds on the result, so local and universal time stay in step.
 */
#include "engine/system/Clock.h"

#include "engine/core/Statics.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace Engine {
namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end.
    year -= month <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0, which keeps yearOfEra within 0
    // to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // The month term gives the days before each month, counted from March: 0, then 31 for April,
    // 61 for May. Adding -3 to the unsigned month wraps round to the right small number.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year is 1969, the era 4, the day of the year 306 and the day of the era
    // 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

// The date of a day number (days since 1970-01-01), the inverse of DaysFromCivil.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. Day 1460 is the leap day closing year 3:
    // (1460 - 1) / 365 = 3, where plain division would give 4.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month term of DaysFromCivil(): day 30 gives 0 (March) and day 31 gives 1
    // (April).
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

struct ClockState {
    std::optional<LocalDateTime> fixed;
    int fixedUtcOffset = 0; // seconds
};

Engine::ResettableStatic<ClockState>& State() {
    static Engine::ResettableStatic<ClockState> state;
    return state;
}

LocalDateTime SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second may read as 60; it is held at 59 so that the reading passes IsValid().
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

} // namespace

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool LocalDateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

int64_t LocalDateTime::DayNumber() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

int64_t LocalDateTime::WallSeconds() const {
    return DayNumber() * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromWallSeconds(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a step back: -1 gives day 0 and
    // rest -1, corrected to day -1 and 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    LocalDateTime reading;
    CivilFromDays(days, reading.year, reading.month, reading.day);
    reading.hour = static_cast<int>(rest / 3600);
    reading.minute = static_cast<int>(rest / 60 % 60);
    reading.second = static_cast<int>(rest % 60);
    return reading;
}

int CompareDates(const LocalDateTime& a, const LocalDateTime& b) {
    const int64_t difference = a.DayNumber() - b.DayNumber();
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    // Counts elapsed time, not dates: 23:00 to 01:00 the next day gives 0, although CompareDates()
    // tells the two apart.
    return (to.WallSeconds() - from.WallSeconds()) / 86400;
}

namespace Clock {

LocalDateTime Now() {
    const auto& fixed = State()->fixed;
    return fixed ? *fixed : SystemNow();
}

int64_t UnixMilliseconds() {
    const ClockState& state = *State();
    // A moment of 1970-01-01 01:00:00 with an offset of 3600 gives 0.
    if (state.fixed) return (state.fixed->WallSeconds() - state.fixedUtcOffset) * 1000;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime UtcNow() {
    const int64_t milliseconds = UnixMilliseconds();
    // Rounds down to whole seconds: -1 ms belongs to second -1, where plain division would give 0.
    return LocalDateTime::FromWallSeconds(milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0));
}

void SetFixed(const LocalDateTime& moment, int utcOffsetSeconds) {
    State()->fixed = moment;
    State()->fixedUtcOffset = utcOffsetSeconds;
}
void UseSystemClock() {
    // The offset may stay behind: it is read only while a moment is fixed, and SetFixed() writes
    // both.
    State()->fixed.reset();
}
bool IsFixed() {
    return State()->fixed.has_value();
}

} // namespace Clock

} // namespace Engine
