#pragma once
// One face of a font file, opened with FreeType: which characters it has glyphs for and how
// wide they are. Sizes come from the font's own units scaled to the pixel size, without
// hinting, so they do not depend on the size a host rasterises at.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class FontFace {
public:
    // Face `faceIndex` of the file (a .ttc holds several); null when it cannot be opened,
    // with the reason in `error` (if given), naming the file.
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int faceIndex = 0,
                                          std::string* error = nullptr);
    // The index of the first face of the file whose family name contains `family`, or 0.
    static int FindFace(const std::filesystem::path& file, std::string_view family);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    std::string FamilyName() const;
    bool HasGlyph(char32_t codePoint) const;
    // How far the pen moves after the character at `pixelSize` (the missing-glyph box's
    // width when the face has no glyph for it).
    float Advance(char32_t codePoint, int pixelSize) const;
    // The distance from one baseline to the next at `pixelSize`.
    float LineHeight(int pixelSize) const;

private:
    struct Handles;
    explicit FontFace(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles;
};

} // namespace Engine
