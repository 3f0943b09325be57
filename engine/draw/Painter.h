#pragma once
// The one drawing interface a host implements: textured triangles, images, text and clipping,
// in pixels of the target with the origin at its top-left corner, y down. The scene drawer
// turns a world's draw lists into these calls; a host supplies the device behind them (SDL2
// on the desktop, a browser canvas later), so no game or engine code knows the device.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

// A rectangle in target pixels: top-left corner and size, y down.
struct PixelRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A loaded image; 0 is "no image" (triangles are then filled with their vertex colours).
using ImageId = uint32_t;

struct PaintVertex {
    Vector2 position; // target pixels
    Vector2 uv;       // 0 … 1 across the image
    Color color = Color::White();
};

// How triangles mix with what is under them: Alpha covers it, Add brightens it (glows).
enum class Blend { Alpha, Add };

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float sizePx = 16;
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    TextVAlign verticalAlign = TextVAlign::Top;
    std::string_view font; // a font name of the game ("Fonts/…"); empty: the default font
};

class Painter {
public:
    virtual ~Painter() = default;

    // The target's size in pixels.
    virtual Vector2 TargetSize() const = 0;
    virtual void Clear(Color color) = 0;

    // An image file (SVG or PNG) rasterised at about `widthPx` × `heightPx` (0: its own size).
    // Loaded once per file and size; 0 when the file cannot be read (logged once).
    virtual ImageId LoadImage(const std::string& path, int widthPx = 0, int heightPx = 0) = 0;

    // An image made from pixels (RGBA bytes, row by row from the top), kept under `name`: a
    // later call with the same name gives the same image without reading the pixels. 0 when
    // the painter makes no images; the caller then draws plain shapes.
    virtual ImageId MakeImage(std::string_view name, int width, int height, std::span<const uint8_t> rgba) {
        (void)name, (void)width, (void)height, (void)rgba;
        return 0;
    }

    // Triangles: every three indices make one, tinted by the vertex colours.
    virtual void DrawTriangles(ImageId image, std::span<const PaintVertex> vertices,
                               std::span<const int> indices, Blend blend = Blend::Alpha) = 0;
    // An image filling `box`, turned by `degrees` clockwise about its centre.
    virtual void DrawImage(ImageId image, PixelRect box, Color tint = Color::White(), float degrees = 0) = 0;
    // UTF-8 text set inside `box` as the style says; lines break at '\n'.
    virtual void DrawText(std::string_view text, PixelRect box, const TextStyle& style) = 0;
    // The size the text takes in pixels.
    virtual Vector2 MeasureText(std::string_view text, const TextStyle& style) = 0;

    // Drawing only inside `box` until the matching PopClip; clips nest (intersect).
    virtual void PushClip(PixelRect box) = 0;
    virtual void PopClip() = 0;

    // A kept picture of the target's size for what looks the same from frame to frame (the
    // ground under everything that moves), so that it is painted once rather than every frame.
    // Between BeginBackdrop and EndBackdrop everything drawn goes into it instead of the target;
    // DrawBackdrop copies it over the whole target, and is false when the painter keeps none of
    // the target's present size. A painter that keeps none is false from BeginBackdrop too: the
    // caller then draws everything straight.
    virtual bool BeginBackdrop() { return false; }
    virtual void EndBackdrop() {}
    virtual bool DrawBackdrop() { return false; }

    // Sends whatever the painter has queued to the target; DrawWorld ends with it, and a host
    // that paints more afterwards calls it before presenting or reading the target.
    virtual void Flush() {}
};

} // namespace Engine
