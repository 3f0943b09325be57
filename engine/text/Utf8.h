#pragma once
// Reading UTF-8 texts one code point at a time, and measuring them line by line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/math/Vector2.h"

namespace Engine {

// The code point starting at text[at], and how many bytes it takes (`length`); a byte that
// does not start a valid sequence is taken alone, as its own value.
inline char32_t DecodeUtf8(std::string_view text, size_t at, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    const size_t count = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    length = 1;
    if (count == 0 || at + count > text.size()) return lead;
    char32_t codePoint = count == 1 ? lead : lead & (0x7F >> count);
    for (size_t i = 1; i < count; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return lead;
        codePoint = codePoint << 6 | (byte(at + i) & 0x3F);
    }
    length = count;
    return codePoint;
}

// Calls visit(codePoint) for every code point of the text, in order.
template <class Visit> void ForEachCodePoint(std::string_view text, Visit&& visit) {
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        const char32_t codePoint = DecodeUtf8(text, at, length);
        at += length;
        visit(codePoint);
    }
}

// The size of a text set line by line ('\n' breaks): the widest line's sum of advance(codePoint)
// by lineHeight for each line.
template <class Advance> Vector2 MeasureLines(std::string_view text, float lineHeight, Advance&& advance) {
    float widest = 0;
    float line = 0;
    int lines = 1;
    ForEachCodePoint(text, [&](char32_t codePoint) {
        if (codePoint == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            return;
        }
        line += advance(codePoint);
    });
    widest = std::max(widest, line);
    return {widest, lineHeight * static_cast<float>(lines)};
}

} // namespace Engine
