#pragma once
// A picture to draw into without a window: an SDL surface with a software renderer on it and
// the SDL painter on that. No video driver is needed.
#include <SDL.h>

#include <memory>
#include <string>

#include "desktop/sdl/SdlPainter.h"
#include "engine/math/Color.h"

namespace DrawTesting {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    Desktop::SdlPainter& Painter() { return *painter; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    // The colour at a pixel (top-left origin), after flushing what is queued.
    Engine::Color PixelAt(int x, int y);
    bool SavePng(const std::string& path) { return painter->SavePng(path); }

private:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Desktop::SdlPainter> painter;
};

// How far apart two colours are: the largest difference of their RGB channels.
float ColorDistance(Engine::Color a, Engine::Color b);

} // namespace DrawTesting
