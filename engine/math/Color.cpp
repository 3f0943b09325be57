/*
 * Reads hex colour text: FromHex checks the length, takes two digits per channel and hands the
 * bytes to FromRgb8, while -1 from HexDigit or HexByte marks a bad digit.
 */
#include "engine/math/Color.h"

namespace Engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte written by two hex digits at `at`, or -1.
int HexByte(std::string_view digits, size_t at) {
    const int high = HexDigit(digits[at]);
    const int low = HexDigit(digits[at + 1]);
    // "7f" gives 7 * 16 + 15 = 127.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // The even length also keeps HexByte's read at `at + 1` inside the text.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 < text.size(); ++i) {
        channels[i] = HexByte(text, i * 2);
        if (channels[i] < 0) return std::nullopt;
    }
    return FromRgb8(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                    static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3]));
}

} // namespace Engine
