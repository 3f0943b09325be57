#pragma once
// What every part of the scene drawer shares while it draws a frame: the painter, the scratch
// triangles and the way pictures are asked for.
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

// A material's main colour, with its "_Opacity" multiplied into the alpha when it has one; white
// without a material.
Color MaterialColor(const Material* material);

} // namespace Engine
