#pragma once
// What every part of the scene drawer shares while it draws a frame: the painter, the scratch
// triangles and the way pictures are asked for.
#include <algorithm>
#include <array>
#include <memory>

#include "engine/draw/PaintBuffer.h"
#include "engine/draw/Painter.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Material;
struct Texture;

struct DrawContext {
    Painter& painter;
    PaintBuffer& buffer;
};

// The painter's image for a texture shown about `pixelSize` big: 0 when the texture has no file
// (or it cannot be read), and the caller draws a flat shape instead. Sizes are rounded up to a
// power of two, so a picture that grows or shrinks on screen is rasterised only a few times.
ImageId ImageFor(Painter& painter, const Texture* texture, Vector2 pixelSize);

// The upright rectangle around four corners in target pixels.
inline PixelRect BoundsOf(const std::array<Vector2, 4>& corners) {
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vector2 corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return {left, top, right - left, bottom - top};
}

// A material's main colour, with its "_Opacity" multiplied into the alpha when it has one; white
// without a material.
Color MaterialColor(const Material* material);

} // namespace Engine
