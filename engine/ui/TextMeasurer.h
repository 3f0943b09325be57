#pragma once
// How big a text is when set in a font: the host measures with its real fonts; headless runs
// use a fixed rule.
//
// Sizes are in canvas units at the text's font size (one unit per pixel of the font at scale
// 1). Lines are separated by '\n'; the width is that of the widest line.
#include <memory>
#include <string_view>

#include "engine/math/Vector2.h"

namespace Engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Vector2 Measure(std::string_view text, std::string_view font, int fontSize) const = 0;

    // The host's measurer, or the headless rule until one is set (and after ResetAllStatics()).
    static const TextMeasurer& Current();
    // Null goes back to the headless rule.
    static void Set(std::shared_ptr<const TextMeasurer> measurer);
};

// The rule with no fonts at hand: per character of a line 0.55 × fontSize, or 1.0 × fontSize
// for Chinese, Japanese and Korean characters and full-width forms; 1.2 × fontSize per line.
// Bytes that are not UTF-8 count as one narrow character each.
class HeadlessTextMeasurer : public TextMeasurer {
public:
    static constexpr float kNarrowWidth = 0.55f;
    static constexpr float kWideWidth = 1.0f;
    static constexpr float kLineHeight = 1.2f;

    Vector2 Measure(std::string_view text, std::string_view font, int fontSize) const override;
    static bool IsWide(char32_t codePoint);
};

} // namespace Engine
