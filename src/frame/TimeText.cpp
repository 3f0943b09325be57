/*
 * Writes moments as text with fixed snprintf patterns and reads them back by splitting. Both
 * public parsers go through ParseDate, which cuts the text with Split, turns each part into a
 * number with ParseNumber and lets the date's own IsValid decide. A failure at any step gives
 * nullopt, which the callers pass on.
 */
#include "frame/TimeText.h"

#include <cstdio>
#include <vector>

namespace Frame {
namespace {

// Splits at every `separator`; "a//b" gives an empty middle part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // The parts are views into the given text, so its characters must outlive them. There is at
    // least one part: an empty text gives one empty part.
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // For the last part `end` is npos, and substr cuts the oversized count down to what is
        // left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A plain decimal number of 1 to 4 digits (no sign, no blanks).
std::optional<int> ParseNumber(std::string_view text) {
    // At most four digits keep the value at or below 9999, so the int cannot overflow. Leading
    // zeros pass: "07" gives 7.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Engine::LocalDateTime> ParseDate(std::string_view text, char separator) {
    const std::vector<std::string_view> parts = Split(text, separator);
    if (parts.size() != 3) return std::nullopt;
    const auto year = ParseNumber(parts[0]), month = ParseNumber(parts[1]), day = ParseNumber(parts[2]);
    if (!year || !month || !day) return std::nullopt;
    const Engine::LocalDateTime date{*year, *month, *day, 0, 0, 0};
    return date.IsValid() ? std::optional(date) : std::nullopt;
}

} // namespace

std::string FormatTimeText(const Engine::LocalDateTime& moment) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d/%d/%d/%d", moment.year, moment.month, moment.day, moment.hour,
                  moment.minute, moment.second);
    return text;
}

std::optional<Engine::LocalDateTime> ParseTimeTextDate(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, '/');
    if (parts.size() < 3) return std::nullopt;
    // The 2 counts the separators between the three parts: for "2026/3/7/9/5/30" the length is 4 +
    // 1 + 1 + 2 = 8, which cuts out "2026/3/7".
    const std::string_view datePart = text.substr(0, parts[0].size() + parts[1].size() + parts[2].size() + 2);
    return ParseDate(datePart, '/');
}

std::string FormatDateTimeText(const Engine::LocalDateTime& moment) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", moment.year, moment.month, moment.day,
                  moment.hour, moment.minute, moment.second);
    return text;
}

std::string FormatShortDateText(const Engine::LocalDateTime& moment) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", moment.year, moment.month, moment.day);
    return text;
}

std::optional<Engine::LocalDateTime> ParseDateText(std::string_view text) {
    const size_t blank = text.find(' ');
    std::optional<Engine::LocalDateTime> moment = ParseDate(text.substr(0, blank), '/');
    if (!moment || blank == std::string_view::npos) return moment;

    const std::vector<std::string_view> parts = Split(text.substr(blank + 1), ':');
    if (parts.size() != 3) return std::nullopt;
    const auto hour = ParseNumber(parts[0]), minute = ParseNumber(parts[1]), second = ParseNumber(parts[2]);
    if (!hour || !minute || !second) return std::nullopt;
    moment->hour = *hour;
    moment->minute = *minute;
    moment->second = *second;
    // ParseNumber lets an hour such as 99 through, and ParseDate checked the date with a zero
    // time, so the full moment is checked again.
    return moment->IsValid() ? moment : std::nullopt;
}

} // namespace Frame
