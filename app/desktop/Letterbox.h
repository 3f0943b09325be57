#pragma once
// Where the game's picture sits in the window, and how window points map to the game's screen.
//
// The picture keeps the game's portrait aspect and is centred in the drawable (the window's
// size in real pixels, which differs from its size in points on a hi-DPI display), with bars
// on the sides or above and below. The game's screen may have another size than the picture
// (autoplay keeps the simulator's screen): the picture then scales it.
#include "engine/math/Vector2.h"

namespace Desktop {

// The game's aspect: 9 wide to 16 high.
inline constexpr int kAspectWidth = 9;
inline constexpr int kAspectHeight = 16;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// A rectangle in drawable pixels, top-left origin, y down.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

// The largest 9:16 rectangle centred in a drawable of this size (at least one pixel).
Viewport FitPicture(PixelSize drawable);

struct Letterbox {
    PixelSize window;   // in points, as window events give positions
    PixelSize drawable; // in pixels
    Viewport picture;   // in the drawable
    PixelSize screen;   // the game's screen (Engine::Screen)

    static Letterbox For(PixelSize window, PixelSize drawable, PixelSize screen);

    // Drawable pixels per game screen pixel, across and up (nearly equal: the picture is 9:16
    // to the pixel).
    float ScaleX() const;
    float ScaleY() const;
    // A window point (top-left origin, y down) to the game's screen (bottom-left origin, y up);
    // points on the bars fall outside 0 … screen size.
    Engine::Vector2 ToScreen(float windowX, float windowY) const;
    // The inverse: a game screen point to a window point.
    Engine::Vector2 ToWindow(Engine::Vector2 screenPoint) const;
};

} // namespace Desktop
