/*
 * Opens one face of a font file with FreeType and reads unhinted metrics from it. Open checks what
 * the later calls rely on, so a FontFace that exists holds a loaded, scalable face and its methods
 * use it unchecked. FindFace goes through Open for each face it tries and gives an index to pass
 * to Open.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <system_error>

namespace Engine {

struct FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handles() {
        // The face goes first: FT_Done_FreeType also frees the library's faces, so the other order
        // would free it twice.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<Handles> handles) : handles(std::move(handles)) {}
// Defined here, where Handles is complete, since unique_ptr needs the full type to delete it.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, int faceIndex,
                                         std::string* error) {
    const auto fail = [&](const std::string& why) -> std::unique_ptr<FontFace> {
        if (error) *error = "Font file " + file.string() + ": " + why;
        return nullptr;
    };
    std::error_code exists;
    if (!std::filesystem::is_regular_file(file, exists)) return fail("no such file");
    // Owns both handles from the start, so each early return below releases what was opened.
    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) return fail("FreeType cannot start");
    if (FT_New_Face(handles->library, file.c_str(), faceIndex, &handles->face) != 0)
        return fail("not a font FreeType can read, or no face " + std::to_string(faceIndex));
    // units_per_EM is the divisor in Advance and LineHeight, so zero is refused here.
    if (!FT_IS_SCALABLE(handles->face) || handles->face->units_per_EM == 0)
        return fail("not a scalable font");
    return std::unique_ptr<FontFace>(new FontFace(std::move(handles)));
}

int FontFace::FindFace(const std::filesystem::path& file, std::string_view family) {
    const std::unique_ptr<FontFace> first = Open(file);
    if (!first) return 0;
    if (first->FamilyName().find(family) != std::string::npos) return 0;
    // Opening a face of a large collection costs about a millisecond: the first is not opened twice.
    const FT_Long faces = first->handles->face->num_faces;
    for (int index = 1; index < faces; ++index)
        if (auto face = Open(file, index); face && face->FamilyName().find(family) != std::string::npos)
            return index;
    // No match gives 0 too, the same answer as a match in the first face.
    return 0;
}

std::string FontFace::FamilyName() const {
    return handles->face->family_name ? handles->face->family_name : "";
}

bool FontFace::HasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(handles->face, codePoint) != 0;
}

float FontFace::Advance(char32_t codePoint, int pixelSize) const {
    FT_Fixed advance = 0;
    const FT_UInt glyph = FT_Get_Char_Index(handles->face, codePoint);
    // Unscaled advances are in font units: 1024 units of 2048 per em at 20 pixels give 10.
    if (FT_Get_Advance(handles->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<float>(advance) * static_cast<float>(pixelSize) /
           static_cast<float>(handles->face->units_per_EM);
}

float FontFace::LineHeight(int pixelSize) const {
    return static_cast<float>(handles->face->height) * static_cast<float>(pixelSize) /
           static_cast<float>(handles->face->units_per_EM);
}

} // namespace Engine
