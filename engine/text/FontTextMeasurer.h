#pragma once
// The text measurer for hosts that draw with real fonts: widths from the glyphs' advances in
// the Latin font, with the CJK font for the characters the Latin one lacks; the height is
// the Latin font's line spacing per line. Kerning is left out: it changes a width by a few
// per cent at most, and labels are laid out with room to spare.
//
// Every font name a label asks for is set in the same pair of files: the game has one font.
// A host installs it with TextMeasurer::Set(FontTextMeasurer::Create(LocateFonts())); the
// headless runs keep the fixed rule, so the simulator's layout never depends on the fonts.
#include <memory>
#include <string>

#include "engine/text/FontFace.h"
#include "engine/text/FontLocator.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine {

class FontTextMeasurer : public TextMeasurer {
public:
    // Null when the Latin font cannot be opened (`error` says why); a CJK font that cannot be
    // opened only leaves its characters measured as missing glyphs.
    static std::shared_ptr<FontTextMeasurer> Create(const FontFiles& files, std::string* error = nullptr);

    Vector2 Measure(std::string_view text, std::string_view font, int fontSize) const override;

    // The face that draws the character: the Latin one, else the CJK one, else null.
    const FontFace* FaceFor(char32_t codePoint) const;

private:
    FontTextMeasurer(std::unique_ptr<FontFace> latin, std::unique_ptr<FontFace> cjk);
    std::unique_ptr<FontFace> latin;
    std::unique_ptr<FontFace> cjk;
};

} // namespace Engine
