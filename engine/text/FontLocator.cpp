#include "engine/text/FontLocator.h"

#include <array>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/text/FontFace.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

bool IsFontFile(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// The file fontconfig picks for a pattern, when fc-match is at hand and picks a readable file.
fs::path AskFontconfig(const char* pattern) {
    const std::string command = std::string("fc-match --format=%{file} '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string output;
    std::array<char, 512> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    pclose(pipe);
    return IsFontFile(output) ? fs::path(output) : fs::path();
}

template <size_t N> fs::path FirstPresent(const std::array<const char*, N>& candidates) {
    for (const char* candidate : candidates)
        if (IsFontFile(candidate)) return candidate;
    return {};
}

// Known files of the packages the game installs, tried first so the look does not depend on
// a machine's fontconfig preferences; fontconfig is the fallback for other systems.
constexpr std::array kLatinFiles{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr std::array kCjkFiles{
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

FontFiles Locate() {
    FontFiles files;
    files.latin = FirstPresent(kLatinFiles);
    if (files.latin.empty()) files.latin = AskFontconfig("sans-serif:bold");
    files.cjk = FirstPresent(kCjkFiles);
    if (files.cjk.empty()) files.cjk = AskFontconfig("sans-serif:lang=zh-cn");
    // A collection holds one face per region (Japanese, Korean, simplified Chinese, ...).
    if (!files.cjk.empty()) files.cjkFace = FontFace::FindFace(files.cjk, " SC");
    return files;
}

} // namespace

const FontFiles& LocateFonts() {
    static const FontFiles files = Locate();
    return files;
}

} // namespace Engine
