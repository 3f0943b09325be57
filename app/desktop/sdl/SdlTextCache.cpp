/*
 * Turns strings into textures and keeps them in a map keyed by text, size step and alignment. Get
 * looks a text up and, on a miss, has FontFor choose a font, which Open loads on first use;
 * Measure goes through the same size step and font, so its result agrees with what Get renders.
 * Both leave the caller to scale from the step to the wanted size or do it themselves. NextFrame
 * moves the frame counter that Get stamps on entries, and frees old ones, so a pointer from Get
 * must not be held across it. The cache must be destroyed before its renderer.
 */
#include "desktop/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/text/FontLocator.h"

namespace Desktop {
namespace {

// Texts not drawn for this many frames are let go; the check runs as often.
constexpr uint64_t kKeepFrames = 120;
constexpr int kSmallestSize = 6;
constexpr int kLargestSize = 400;

// The next code point of UTF-8 text; bytes that are not UTF-8 count as themselves.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The high bits of the first byte give the length: 0xE4 shifted right by 4 is 14, so three
    // bytes.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 1;
    // A sequence cut off by the end of the text is read as one byte, which keeps the loop below
    // inside the text.
    if (at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return lead;
    }
    // The mask strips the length bits from the lead byte. E4 B8 AD: 0xE4 & 0x0f is 4, then 0x138,
    // then 0x4E2D.
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (byte(at + static_cast<size_t>(i)) & 0x3f);
    at += static_cast<size_t>(length);
    return code;
}

int WrappedAlign(Engine::TextAlign align) {
    switch (align) {
    case Engine::TextAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case Engine::TextAlign::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case Engine::TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer(renderer) {
    // On failure `ready` stays false, so FontFor gives no font and the destructor skips the font
    // library.
    if (TTF_Init() != 0) {
        std::cerr << "plinkaroo: cannot start the font library: " << TTF_GetError() << '\n';
        return;
    }
    ready = true;
    const Engine::FontFiles& files = Engine::LocateFonts();
    latinFile = files.latin.string();
    cjkFile = files.cjk.string();
    cjkFace = files.cjkFace;
    if (latinFile.empty() && cjkFile.empty()) std::cerr << "plinkaroo: no font found; texts are not shown\n";
}

SdlTextCache::~SdlTextCache() {
    for (auto& [text, rendered] : texts)
        SDL_DestroyTexture(rendered.texture);
    if (!ready) return;
    // Fonts have to be closed before TTF_Quit. Sizes that failed to open are in the maps as null.
    for (auto* fonts : {&latinFonts, &cjkFonts})
        for (auto& [size, font] : *fonts)
            if (font) TTF_CloseFont(font);
    TTF_Quit();
}

int SdlTextCache::SizeStep(float sizePx) {
    // Steps keep a text that grows smoothly from being rendered anew at each size: 30.4 rounds to
    // 30 and becomes 32, 25 becomes 24.
    const int size = std::clamp(static_cast<int>(std::lround(sizePx)), kSmallestSize, kLargestSize);
    // Small sizes exactly; larger ones in steps of 4, scaled to the exact size when drawn.
    return size <= 24 ? size : (size + 2) / 4 * 4;
}

TTF_Font* SdlTextCache::Open(const std::string& file, long face, int size, std::map<int, TTF_Font*>& fonts) {
    if (file.empty()) return nullptr;
    // A null found here is a size that failed before; it is returned as it is and not tried again.
    if (const auto found = fonts.find(size); found != fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, face);
    // The map is empty only at the first size tried, so a bad file is reported once and not for
    // each size.
    if (font == nullptr && fonts.empty())
        std::cerr << "plinkaroo: cannot open the font " << file << ": " << TTF_GetError() << '\n';
    fonts.emplace(size, font);
    return font;
}

// One font serves the whole text: a single character missing from the Latin font moves all of it
// to the CJK font. Without a CJK font the Latin one is used even so.
TTF_Font* SdlTextCache::FontFor(std::string_view text, int size) {
    if (!ready) return nullptr;
    TTF_Font* latin = Open(latinFile, 0, size, latinFonts);
    bool latinHasAll = latin != nullptr;
    for (size_t at = 0; latinHasAll && at < text.size();) {
        const char32_t code = NextCodePoint(text, at);
        // A line break needs no glyph, so it must not count as missing.
        if (code != '\n' && !TTF_GlyphIsProvided32(latin, code)) latinHasAll = false;
    }
    if (latinHasAll) return latin;
    TTF_Font* cjk = Open(cjkFile, cjkFace, size, cjkFonts);
    return cjk ? cjk : latin;
}

const SdlTextCache::Rendered* SdlTextCache::Get(std::string_view text, float sizePx,
                                                Engine::TextAlign align) {
    if (text.empty()) return nullptr;
    const int size = SizeStep(sizePx);
    // "Hi" at 30 px with alignment value 0 gives "Hi", the separator, "32" and "0". Only digits
    // follow the last separator before the alignment character, so different requests cannot share
    // a key.
    key.assign(text)
        .append("\x1f")
        .append(std::to_string(size))
        .push_back(static_cast<char>('0' + static_cast<int>(align)));
    if (const auto found = texts.find(key); found != texts.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }
    Rendered rendered{nullptr, 0, 0, size, frame};
    if (TTF_Font* font = FontFor(text, size)) {
        // Alignment is a setting of the font, which texts of other alignments share, so it is set
        // before each rendering.
        TTF_SetFontWrappedAlign(font, WrappedAlign(align));
        // A string_view need not end in a zero byte, which the C call requires.
        const std::string copy(text);
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), {255, 255, 255, 255}, 0)) {
            rendered.texture = SDL_CreateTextureFromSurface(renderer, surface);
            rendered.width = surface->w;
            rendered.height = surface->h;
            SDL_FreeSurface(surface);
            if (rendered.texture) {
                SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // A text that cannot be set is remembered too, so it is not tried again every frame.
    return &texts.emplace(key, rendered).first->second;
}

Engine::Vector2 SdlTextCache::Measure(std::string_view text, float sizePx) {
    const int size = SizeStep(sizePx);
    // The whole text is passed, not each line, so that the font is the one Get would use.
    TTF_Font* font = FontFor(text, size);
    if (font == nullptr || text.empty()) return {};
    int widest = 0, lines = 0;
    // `<=` counts the empty line after a final line break: "a\n" has two lines.
    for (size_t start = 0; start <= text.size(); ++lines) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        start = end + 1;
    }
    // Back from the step to the exact size: 64 pixels wide at step 32 is 60 for a 30 px text.
    const float scale = sizePx / static_cast<float>(size);
    return {static_cast<float>(widest) * scale, static_cast<float>(lines * TTF_FontLineSkip(font)) * scale};
}

void SdlTextCache::NextFrame() {
    // With a sweep only every 120 frames, a text goes 121 to 240 frames after its last use: last
    // drawn in frame 100, it survives the sweep at 120 and goes at 240.
    if (++frame % kKeepFrames != 0) return;
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Desktop
