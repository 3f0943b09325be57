#pragma once
// The text forms in which the save record keeps dates and times.
//
// - Time text: "2026/3/7/9/5/30", year, month, day, hour, minute and second without leading
//   zeros, joined by "/" ("refreshData", "loginData").
// - Date-time text: "2026/12/23 07:05:09", and short date text: "2026/12/23" (the day count's
//   "dayBeginNums" and "dayTotalNums"). One parser reads both back.
#include "engine/system/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace Frame {

std::string FormatTimeText(const Engine::LocalDateTime& moment);
// The date of a time text, from its first three parts; the rest is not read. Nothing when
// those parts are not a valid date.
std::optional<Engine::LocalDateTime> ParseTimeTextDate(std::string_view text);

std::string FormatDateTimeText(const Engine::LocalDateTime& moment);
std::string FormatShortDateText(const Engine::LocalDateTime& moment);
// Reads a date-time text or a short date text (its time is midnight). Nothing when the text
// has another form or is not a valid date and time.
std::optional<Engine::LocalDateTime> ParseDateText(std::string_view text);

} // namespace Frame
