/*
 * Copies a rectangle of the renderer's pixels into a temporary surface and writes it as a PNG,
 * leaving the renderer's viewport and scale as they were.
 */
#include "desktop/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Desktop {

bool SaveScreenshot(SDL_Renderer* renderer, const Viewport& picture, const std::filesystem::path& file,
                    std::string& error) {
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (pixels == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Read in drawable pixels, whatever viewport or scale the painter left set.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetScale(renderer, 1, 1);
    const SDL_Rect area{picture.x, picture.y, picture.width, picture.height};
    bool saved =
        SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0;
    // Taken before the calls below, which could replace SDL's error text.
    if (!saved) error = SDL_GetError();
    // The scale goes back first because SDL multiplies a viewport by the scale in force: 100 wide
    // at scale 2 is 200 pixels, but would become 100 if set while the scale is still 1.
    SDL_RenderSetScale(renderer, scaleX, scaleY);
    SDL_RenderSetViewport(renderer, &viewport);
    if (saved && IMG_SavePNG(pixels, file.string().c_str()) != 0) {
        saved = false;
        error = IMG_GetError();
    }
    SDL_FreeSurface(pixels);
    return saved;
}

} // namespace Desktop
