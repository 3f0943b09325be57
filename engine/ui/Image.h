#pragma once
// A picture stretched over the rectangle, tinted by color. A filled image shows only a part
// of it: fillAmount of its width (Horizontal) or height (Vertical), from the left or bottom
// (fillOrigin 0) or from the right or top (fillOrigin 1).
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Image : public Behaviour<Image, Graphic> {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<Texture> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;

    // The part of the rectangle (local space) that shows, and the part of the picture it shows
    // (0 ... 1 across and up).
    Rect DrawnRect() const;
    Rect DrawnUV() const;

    // The picture's own size in pixels (nothing without a picture).
    Vector2 PreferredSize() const override;
    // Makes the rectangle as big as the picture.
    void SetNativeSize();
};

// A texture drawn over the rectangle, showing the part uvRect of it (0 ... 1 across and up).
class RawImage : public Behaviour<RawImage, Graphic> {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    Vector2 PreferredSize() const override;
};

} // namespace Engine
