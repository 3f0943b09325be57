#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Statics.h"

namespace Engine {
namespace {

ResettableStatic<std::shared_ptr<const TextMeasurer>> hostMeasurer;

// The code point starting at text[at], and how many bytes it takes; a byte that does not
// start a valid sequence is taken alone.
char32_t DecodeUtf8(std::string_view text, size_t at, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t count = lead < 0x80           ? 1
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

} // namespace

const TextMeasurer& TextMeasurer::Current() {
    static const HeadlessTextMeasurer headless;
    const auto& host = *hostMeasurer;
    return host ? *host : headless;
}

void TextMeasurer::Set(std::shared_ptr<const TextMeasurer> measurer) {
    *hostMeasurer = std::move(measurer);
}

bool HeadlessTextMeasurer::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || // Hangul initial consonants
           (c >= 0x2E80 && c <= 0xA4CF) || // CJK radicals and symbols, kana, ideographs, Yi
           (c >= 0xAC00 && c <= 0xD7A3) || // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) || // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) || // full-width signs
           (c >= 0x20000 && c <= 0x3FFFD); // supplementary ideographs
}

Vector2 HeadlessTextMeasurer::Measure(std::string_view text, std::string_view, int fontSize) const {
    float widest = 0;
    float line = 0;
    int lines = 1;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        const char32_t codePoint = DecodeUtf8(text, at, length);
        at += length;
        if (codePoint == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += (IsWide(codePoint) ? kWideWidth : kNarrowWidth) * static_cast<float>(fontSize);
    }
    widest = std::max(widest, line);
    return {widest, kLineHeight * static_cast<float>(fontSize) * static_cast<float>(lines)};
}

} // namespace Engine
