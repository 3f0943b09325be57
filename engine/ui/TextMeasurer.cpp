/*
 * Holds the measurer that text sizes come from and supplies a rule that needs no fonts. Current
 * falls back to a built-in instance while the held pointer is null, so callers need no null check.
 */
#include "engine/ui/TextMeasurer.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/text/Utf8.h"

namespace Engine {
namespace {

ResettableStatic<std::shared_ptr<const TextMeasurer>> hostMeasurer;

} // namespace

const TextMeasurer& TextMeasurer::Current() {
    static const HeadlessTextMeasurer headless;
    // The result refers to the held object without sharing its ownership, so fetch it again after
    // Set instead of keeping it.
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
    return MeasureLines(text, kLineHeight * static_cast<float>(fontSize), [fontSize](char32_t codePoint) {
        return (IsWide(codePoint) ? kWideWidth : kNarrowWidth) * static_cast<float>(fontSize);
    });
}

} // namespace Engine
