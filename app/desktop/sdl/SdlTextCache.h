#pragma once
// Texts set with SDL2_ttf in the located fonts (Engine::LocateFonts): the Latin font, or the CJK
// one for a text with a character the Latin font lacks. A text is rendered once per size step
// and kept as a texture while it is drawn; texts not drawn for a while are let go.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/draw/Painter.h"

namespace Desktop {

class SdlTextCache {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0; // pixels, at `size`
        int height = 0;
        int size = 0; // the font size it was set at
        uint64_t lastUsed = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The text set about `sizePx` high (see Rendered::size); null without a font, or for empty text.
    const Rendered* Get(std::string_view text, float sizePx, Engine::TextAlign align);
    Engine::Vector2 Measure(std::string_view text, float sizePx);
    // Called once a frame: ages the texts and lets go of those not drawn lately.
    void NextFrame();

    // The size step a text of `sizePx` is rendered at.
    static int SizeStep(float sizePx);

private:
    TTF_Font* FontFor(std::string_view text, int size);
    TTF_Font* Open(const std::string& file, long face, int size, std::map<int, TTF_Font*>& fonts);

    SDL_Renderer* renderer;
    bool ready = false;
    std::string latinFile, cjkFile;
    long cjkFace = 0; // the face of the CJK file with the simplified Chinese forms
    std::map<int, TTF_Font*> latinFonts, cjkFonts;
    std::unordered_map<std::string, Rendered> texts;
    std::string key; // reused for look-ups
    uint64_t frame = 0;
};

} // namespace Desktop
