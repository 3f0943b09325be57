/*
 * Draws the world's UI graphics as textured quads and text, back to front in the order the draw
 * list gives. For each visible entry DrawUI builds a Placement, which carries local points through
 * canvas and screen to target pixels, and hands it to the label or picture path. Pictures go
 * through the shared buffer and are submitted one by one, while texts go straight to the painter,
 * so the buffer must be empty whenever a text is drawn.
 */
#include "engine/draw/UIDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/draw/DrawContext.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {
namespace {

// Alpha at or below this is skipped; it is about half a step of an 8-bit channel (0.002 × 255 ≈
// 0.5).
constexpr float kInvisible = 0.002f;

// Canvas space to target pixels.
struct Placement {
    // Held by reference, so a Placement must not outlive the list entry it was made from.
    const DrawnGraphic& entry;
    Vector2 toTarget; // target pixels per screen pixel

    Vector2 ToPixel(Vector2 local) const {
        const Vector3 canvas = entry.localToCanvas.MultiplyPoint3x4({local.x, local.y, 0});
        const Vector2 screen = entry.rootCanvas->CanvasToScreen({canvas.x, canvas.y});
        // Screen y runs up and target y down, so y is flipped in screen pixels before scaling:
        // with a 1080 high screen and a scale of 0.5, y = 270 lands at (1080 - 270) × 0.5 = 405.
        return {screen.x * toTarget.x, (static_cast<float>(Screen::Height()) - screen.y) * toTarget.y};
    }
    // Corners of a local rectangle from its top-left, clockwise on screen.
    std::array<Vector2, 4> Corners(const Rect& rect) const {
        return {ToPixel({rect.x, rect.y + rect.height}), ToPixel({rect.x + rect.width, rect.y + rect.height}),
                ToPixel({rect.x + rect.width, rect.y}), ToPixel({rect.x, rect.y})};
    }
};

Color EntryColor(const DrawnGraphic& entry) {
    Color color = entry.graphic->color;
    color.a *= entry.alpha;
    return color;
}

// A picture's part `uv` (0 … 1 across and up) over the rectangle; flat without an image.
void DrawPicture(const Placement& place, const Rect& rect, const Texture* texture, Rect uv, Color color,
                 DrawContext& context) {
    const std::array<Vector2, 4> corners = place.Corners(rect);
    // Ask for the picture at the size it would have whole, so that a filling bar keeps one image.
    const Vector2 shown{Vector2::Distance(corners[0], corners[1]), Vector2::Distance(corners[0], corners[3])};
    // A bar showing a quarter of its picture (uv.width 0.25) over 50 pixels asks for 200. A part
    // without extent keeps the shown size, which avoids dividing by zero.
    const Vector2 whole{uv.width > 0 ? shown.x / uv.width : shown.x,
                        uv.height > 0 ? shown.y / uv.height : shown.y};
    const ImageId image = ImageFor(context.painter, texture, whole);
    // Image rows run down, uv up.
    context.buffer.Quad(corners, color, {uv.x, 1 - (uv.y + uv.height)}, {uv.x + uv.width, 1 - uv.y});
    // One submit carries one image, and submitting at once also keeps this picture beneath a text
    // that follows it.
    context.buffer.Submit(context.painter, image);
}

TextStyle StyleOf(const Text& text, float pixelsPerUnit, Color color) {
    TextStyle style;
    style.sizePx = static_cast<float>(text.fontSize) * pixelsPerUnit;
    style.color = color;
    const float across = HorizontalFraction(text.alignment);
    const float down = VerticalFractionFromTop(text.alignment);
    // The fractions are cut at the quarter points, so no exact float comparison is needed.
    style.align = across < 0.25f ? TextAlign::Left : across > 0.75f ? TextAlign::Right : TextAlign::Center;
    style.verticalAlign = down < 0.25f   ? TextVAlign::Top
                          : down > 0.75f ? TextVAlign::Bottom
                                         : TextVAlign::Middle;
    style.font = text.font;
    return style;
}

void DrawLabel(const Placement& place, const Text& text, Color color, DrawContext& context) {
    if (text.text.empty()) return;
    const std::array<Vector2, 4> corners = place.Corners(place.entry.rect);
    const float height = place.entry.rect.height;
    // Measured along the rectangle's left edge, so the scale holds when the node is turned. A
    // rectangle without height measures one local unit up instead.
    const float pixelsPerUnit = height > 0 ? Vector2::Distance(corners[0], corners[3]) / height
                                           : Vector2::Distance(place.ToPixel({0, 0}), place.ToPixel({0, 1}));
    if (pixelsPerUnit <= 0) return;
    context.painter.DrawText(text.text, BoundsOf(corners), StyleOf(text, pixelsPerUnit, color));
}

} // namespace

void DrawUI(const World& world, DrawContext& context) {
    const Vector2 target = context.painter.TargetSize();
    const Vector2 toTarget{target.x / static_cast<float>(Screen::Width()),
                           target.y / static_cast<float>(Screen::Height())};
    for (const DrawnGraphic& entry : GraphicsInDrawOrder(world)) {
        const Color color = EntryColor(entry);
        if (color.a <= kInvisible || entry.rootCanvas == nullptr) continue;
        const Placement place{entry, toTarget};
        if (const auto* text = dynamic_cast<const Text*>(entry.graphic)) {
            DrawLabel(place, *text, color, context);
        } else if (const auto* image = dynamic_cast<const Image*>(entry.graphic)) {
            // A filled image takes its rectangle and its uv part together, so that the picture is
            // cropped rather than squeezed.
            const bool filled = image->type == Image::Type::Filled;
            DrawPicture(place, filled ? image->DrawnRect() : entry.rect, image->sprite.get(),
                        filled ? image->DrawnUV() : Rect{0, 0, 1, 1}, color, context);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(entry.graphic)) {
            DrawPicture(place, entry.rect, raw->texture.get(), raw->uvRect, color, context);
        } else {
            DrawPicture(place, entry.rect, nullptr, {0, 0, 1, 1}, color, context);
        }
    }
}

} // namespace Engine
