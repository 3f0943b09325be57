/*
 * Turns two command-line texts into values: a level range that is returned only when 1 <= first <=
 * last <= Frame::kMaxLevel, and a comma-separated list cut into its non-empty items.
 */
#include "sim/core/LevelRange.h"

#include <charconv>
#include <string>

#include "frame/JsonData.h"
#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

// The whole of `text` as a number of digits alone.
bool ReadNumber(std::string_view text, int& number) {
    // from_chars accepts a leading minus sign, so the digit test is what refuses "1--3", whose
    // second part is "-3".
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

} // namespace

LevelRange ParseLevelRange(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    const size_t dash = text.find('-');
    LevelRange range;
    // The npos test must come first: npos + 1 wraps to 0, so "5" would otherwise pass as the range
    // 5-5.
    if (dash == std::string_view::npos || !ReadNumber(text.substr(0, dash), range.first) ||
        !ReadNumber(text.substr(dash + 1), range.last))
        throw InputError("--levels must be two levels like 1-10, not " + quoted);
    if (range.first < 1) throw InputError("--levels must start at level 1 or later, not " + quoted);
    if (range.first > range.last) throw InputError("--levels ends before it starts: " + quoted);
    if (range.last > Frame::kMaxLevel)
        throw InputError("--levels must end at level " + std::to_string(Frame::kMaxLevel) +
                         " or before, not " + quoted);
    return range;
}

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (!item.empty()) items.emplace_back(item);
        // Without this break the last item would repeat for ever, since npos + 1 is 0 and removes
        // nothing.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

} // namespace Sim
