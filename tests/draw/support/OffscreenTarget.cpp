/*
 * Sets up a software renderer on a memory surface with the painter on top, and reads pixels back
 * from that surface.
 */
#include "support/OffscreenTarget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace DrawTesting {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    painter = std::make_unique<Desktop::SdlPainter>(renderer);
}

// The painter goes first because it uses the renderer, and the renderer goes before the surface it
// draws on.
OffscreenTarget::~OffscreenTarget() {
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

Engine::Color OffscreenTarget::PixelAt(int x, int y) {
    painter->Flush();
    SDL_RenderFlush(renderer); // the renderer may still hold commands for the surface
    // A point outside the picture reads the nearest edge pixel.
    x = std::clamp(x, 0, surface->w - 1);
    y = std::clamp(y, 0, surface->h - 1);
    // Rows are pitch bytes apart, which may be more than width times four.
    const auto* row =
        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

float ColorDistance(Engine::Color a, Engine::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

} // namespace DrawTesting
