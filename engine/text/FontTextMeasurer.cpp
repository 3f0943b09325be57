/*
 * Measures text by adding up glyph advances: Measure asks FaceFor for each character's face and
 * leaves line breaks and the widest line to MeasureLines.
 */
#include "engine/text/FontTextMeasurer.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace Engine {

FontTextMeasurer::FontTextMeasurer(std::unique_ptr<FontFace> latin, std::unique_ptr<FontFace> cjk)
    : latin(std::move(latin)), cjk(std::move(cjk)) {}

std::shared_ptr<FontTextMeasurer> FontTextMeasurer::Create(const FontFiles& files, std::string* error) {
    std::unique_ptr<FontFace> latin = FontFace::Open(files.latin, 0, error);
    if (!latin) return nullptr;
    // No error is passed on, since a missing CJK face is allowed and leaves cjk null.
    std::unique_ptr<FontFace> cjk = FontFace::Open(files.cjk, files.cjkFace);
    return std::shared_ptr<FontTextMeasurer>(new FontTextMeasurer(std::move(latin), std::move(cjk)));
}

const FontFace* FontTextMeasurer::FaceFor(char32_t codePoint) const {
    // Latin wins when both faces have the character.
    if (latin->HasGlyph(codePoint)) return latin.get();
    if (cjk && cjk->HasGlyph(codePoint)) return cjk.get();
    return nullptr;
}

Vector2 FontTextMeasurer::Measure(std::string_view text, std::string_view, int fontSize) const {
    return MeasureLines(text, latin->LineHeight(fontSize), [&](char32_t codePoint) {
        const FontFace* face = FaceFor(codePoint);
        // With neither face, the Latin one gives the advance of its glyph 0.
        return (face ? *face : *latin).Advance(codePoint, fontSize);
    });
}

} // namespace Engine
