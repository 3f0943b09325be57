#pragma once
// A screenshot of the game read back, looked at in the game's screen coordinates
// (bottom-left origin, y up) whatever size the picture was saved at.
#include <filesystem>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace DesktopTesting {

class Picture {
public:
    // Empty (width 0) when the file cannot be read.
    static Picture Load(const std::filesystem::path& file, int screenWidth, int screenHeight);

    int Width() const { return width; }
    int Height() const { return height; }
    // The colour at a screen point (clamped to the picture).
    Engine::Color At(Engine::Vector2 screenPoint) const;
    // Pixels of the screen rectangle (bottom-left corner, size) that differ clearly from the
    // rectangle's most common colour: what is drawn over its background.
    int MarkedPixels(Engine::Vector2 corner, Engine::Vector2 size) const;
    // Pixels of the rectangle near the colour.
    int PixelsNear(Engine::Vector2 corner, Engine::Vector2 size, Engine::Color colour, float tolerance) const;

private:
    Engine::Color Pixel(int x, int y) const;
    int PixelX(float screenX) const;
    int PixelY(float screenY) const;

    int width = 0;
    int height = 0;
    float scaleX = 1; // picture pixels per screen pixel
    float scaleY = 1;
    std::vector<unsigned char> rgba;
};

// The largest difference of the red, green and blue parts of two colours.
float Difference(Engine::Color a, Engine::Color b);
// The hue of a colour in degrees (0 … 360), and how far apart two hues are (0 … 180).
float Hue(Engine::Color colour);
float HueDistance(float a, float b);

} // namespace DesktopTesting
