#pragma once
// A font asset of the resources folder ("Fonts/IMPACT"): the name a text label asks the host
// to set its text in (Engine::Text::font), and the font files that name stands for.
#include <string>

#include "engine/text/FontLocator.h"

namespace Engine {
class Resources;
}

namespace Frame {

struct Font {
    std::string name;
    // Latin letters and digits, and the Chinese glyphs: looked for on this machine the first
    // time a host asks (Engine::LocateFonts), as opening the collection's faces to find the
    // Chinese one costs milliseconds and the headless runs never set text in a file.
    const Engine::FontFiles& Files() const { return Engine::LocateFonts(); }
};

// The game font, the one every label is set in (Utils::GetFont finds it by its name).
inline constexpr const char* kGameFontPath = "Fonts/IMPACT";
inline constexpr const char* kGameFontName = "IMPACT";

// Registers the game font under kGameFontPath, set in the fonts found on this machine
// (Engine::LocateFonts: DejaVu Sans Bold, Noto Sans CJK). Files that are missing stay empty:
// a host that draws text says so when it opens them; the headless runs need no files.
void RegisterFonts(Engine::Resources& resources);

} // namespace Frame
