/*
 * Reads a saved image into tightly packed RGBA bytes and answers questions about its colours in
 * screen units. Loading fixes the size and the scales; lookups then turn screen points into pixels
 * through them, flipping y and clamping to the edges. Counting marked pixels builds on counting
 * near ones, with the rectangle's most common colour as the background. Lookups need a picture
 * that did load, as an empty one has no pixel to clamp to.
 */
#include "support/Picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace DesktopTesting {

Picture Picture::Load(const std::filesystem::path& file, int screenWidth, int screenHeight) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) return picture;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which Pixel relies on.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return picture;
    picture.width = converted->w;
    picture.height = converted->h;
    picture.scaleX = static_cast<float>(converted->w) / static_cast<float>(screenWidth);
    picture.scaleY = static_cast<float>(converted->h) / static_cast<float>(screenHeight);
    picture.rgba.resize(static_cast<size_t>(converted->w) * converted->h * 4);
    // Rows are copied one by one because a surface's pitch may include padding, while rgba has
    // none.
    for (int y = 0; y < converted->h; ++y)
        std::copy_n(static_cast<const unsigned char*>(converted->pixels) +
                        static_cast<ptrdiff_t>(y) * converted->pitch,
                    converted->w * 4, picture.rgba.begin() + static_cast<ptrdiff_t>(y) * converted->w * 4);
    SDL_FreeSurface(converted);
    return picture;
}

int Picture::PixelX(float screenX) const {
    return std::clamp(static_cast<int>(screenX * scaleX), 0, width - 1);
}

int Picture::PixelY(float screenY) const {
    // With 960 rows at scale 1, screen y 0 gives 960, clamped to the bottom row 959.
    return std::clamp(static_cast<int>(static_cast<float>(height) - screenY * scaleY), 0, height - 1);
}

Engine::Color Picture::Pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, 1};
}

Engine::Color Picture::At(Engine::Vector2 screenPoint) const {
    return Pixel(PixelX(screenPoint.x), PixelY(screenPoint.y));
}

int Picture::MarkedPixels(Engine::Vector2 corner, Engine::Vector2 size) const {
    const int left = PixelX(corner.x), right = PixelX(corner.x + size.x);
    // The rectangle's upper edge has the smaller row number. Both ends are counted, so a width of
    // 10 at scale 1 covers 11 columns.
    const int top = PixelY(corner.y + size.y), bottom = PixelY(corner.y);
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Engine::Color c = Pixel(x, y);
            // Coarse steps of 1/15 let slightly different shades count as one colour.
            ++counts[{static_cast<int>(c.r * 15), static_cast<int>(c.g * 15), static_cast<int>(c.b * 15)}];
        }
    const auto common = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto [r, g, b] = common->first;
    // The middle of the step: level 7 spans 7/15 to 8/15 and becomes 0.5.
    const Engine::Color background{(r + 0.5f) / 15, (g + 0.5f) / 15, (b + 0.5f) / 15};
    return (right - left + 1) * (bottom - top + 1) - PixelsNear(corner, size, background, 0.25f);
}

int Picture::PixelsNear(Engine::Vector2 corner, Engine::Vector2 size, Engine::Color colour,
                        float tolerance) const {
    const int left = PixelX(corner.x), right = PixelX(corner.x + size.x);
    const int top = PixelY(corner.y + size.y), bottom = PixelY(corner.y);
    int near = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (Difference(Pixel(x, y), colour) <= tolerance) ++near;
    return near;
}

float Difference(Engine::Color a, Engine::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

float Hue(Engine::Color c) {
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    // Greys have no hue and would divide by nearly zero; they return 0, the same as pure red.
    if (high - low < 1e-4f) return 0;
    float hue;
    if (high == c.r)
        hue = 60 * std::fmod((c.g - c.b) / (high - low), 6.0f);
    else if (high == c.g)
        hue = 60 * ((c.b - c.r) / (high - low) + 2);
    else
        hue = 60 * ((c.r - c.g) / (high - low) + 4);
    // A red with more blue than green comes out negative: (1, 0, 0.5) gives -30, so 330.
    return hue < 0 ? hue + 360 : hue;
}

float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    // Goes the short way round the circle: 350 and 10 are 20 apart, not 340.
    return std::min(d, 360 - d);
}

} // namespace DesktopTesting
