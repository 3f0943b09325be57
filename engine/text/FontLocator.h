#pragma once
// Where the fonts the game sets its texts in live on this machine: one for Latin letters and
// digits, one with the Chinese glyphs. Both come from Debian font packages (tools/install-deps
// installs them): the packages' known paths are tried first, so the look does not depend on
// a machine's preferences, then fontconfig is asked.
#include <filesystem>

namespace Engine {

struct FontFiles {
    std::filesystem::path latin; // empty when none was found
    std::filesystem::path cjk;   // empty when none was found
    int cjkFace = 0;             // the face of `cjk` with the simplified Chinese forms
};

// Looked up once; the same answer for the rest of the process.
const FontFiles& LocateFonts();

} // namespace Engine
