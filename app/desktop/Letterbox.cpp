/*
 * Fits a picture of fixed proportions into the window's drawable area and converts points between
 * window and game screen. Letterbox::For fixes all the sizes at once, so it has to be made anew
 * after each resize. ToScreen and ToWindow are inverses that pass through drawable pixels.
 */
#include "desktop/Letterbox.h"

#include <algorithm>

namespace Desktop {

namespace {

float Ratio(int part, int whole) {
    // A whole of 0 gives a neutral ratio of 1 instead of a division by zero.
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 1.0f;
}

} // namespace

Viewport FitPicture(PixelSize drawable) {
    const int width = std::max(drawable.width, 1);
    const int height = std::max(drawable.height, 1);
    Viewport picture;
    // As tall as it can be; narrower when the drawable is too narrow for that.
    picture.height = std::min(height, width * kAspectHeight / kAspectWidth);
    // Works from the height already limited above. If the aspect were 9 to 16, a 1920x1080
    // drawable would give height 1080, width 607 and x 656.
    picture.width = std::max(1, std::min(width, picture.height * kAspectWidth / kAspectHeight));
    picture.height = std::max(1, picture.height);
    picture.x = (width - picture.width) / 2;
    picture.y = (height - picture.height) / 2;
    return picture;
}

Letterbox Letterbox::For(PixelSize window, PixelSize drawable, PixelSize screen) {
    return {window, drawable, FitPicture(drawable), screen};
}

float Letterbox::ScaleX() const {
    return Ratio(picture.width, screen.width);
}

float Letterbox::ScaleY() const {
    return Ratio(picture.height, screen.height);
}

Engine::Vector2 Letterbox::ToScreen(float windowX, float windowY) const {
    // Points to pixels, then into the picture, then to screen pixels with y up.
    const float pixelX = windowX * Ratio(drawable.width, window.width);
    const float pixelY = windowY * Ratio(drawable.height, window.height);
    const float x = (pixelX - static_cast<float>(picture.x)) / ScaleX();
    const float yDown = (pixelY - static_cast<float>(picture.y)) / ScaleY();
    // With a screen 960 high, a picture 480 high at y 0 and equal point and pixel sizes, windowY
    // 120 becomes 240 from the top, so y 720.
    return {x, static_cast<float>(screen.height) - yDown};
}

Engine::Vector2 Letterbox::ToWindow(Engine::Vector2 screenPoint) const {
    const float pixelX = screenPoint.x * ScaleX() + static_cast<float>(picture.x);
    const float pixelY =
        (static_cast<float>(screen.height) - screenPoint.y) * ScaleY() + static_cast<float>(picture.y);
    return {pixelX / Ratio(drawable.width, window.width), pixelY / Ratio(drawable.height, window.height)};
}

} // namespace Desktop
