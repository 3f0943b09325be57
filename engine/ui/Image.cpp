/*
 * Works out which part of a picture is drawn, and its natural size. DrawnRect and DrawnUV pass the
 * same fill settings through Fill, so a partly filled picture is cut off, not squeezed: at half
 * fill, half the rectangle shows half the picture.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Engine {
namespace {

// The filled part of `whole`.
Rect Fill(Rect whole, Image::FillMethod method, int origin, float amount) {
    const float fraction = Mathf::Clamp01(amount);
    Rect part = whole;
    if (method == Image::FillMethod::Horizontal) {
        part.width = whole.width * fraction;
        // Needs the reduced width from the line above: x 10, width 200 and amount 0.25 give width
        // 50 and x 160, so the right edge stays at 210.
        if (origin == 1) part.x = whole.x + whole.width - part.width;
    } else {
        part.height = whole.height * fraction;
        if (origin == 1) part.y = whole.y + whole.height - part.height;
    }
    return part;
}

Vector2 SizeOf(const std::shared_ptr<Texture>& texture) {
    return texture ? Vector2(static_cast<float>(texture->width), static_cast<float>(texture->height))
                   : Vector2{};
}

} // namespace

Rect Image::DrawnRect() const {
    const RectTransform* rect = GetRectTransform();
    const Rect whole = rect ? rect->GetRect() : Rect{};
    return type == Type::Filled ? Fill(whole, fillMethod, fillOrigin, fillAmount) : whole;
}

Rect Image::DrawnUV() const {
    const Rect whole{0, 0, 1, 1};
    return type == Type::Filled ? Fill(whole, fillMethod, fillOrigin, fillAmount) : whole;
}

Vector2 Image::PreferredSize() const {
    return SizeOf(sprite);
}

void Image::SetNativeSize() {
    if (RectTransform* rect = GetRectTransform(); rect && sprite) {
        // With the anchors together the parent's size adds nothing, so the size delta is the whole
        // size.
        rect->anchorMax = rect->anchorMin;
        rect->SetSizeDelta(PreferredSize());
    }
}

Vector2 RawImage::PreferredSize() const {
    return SizeOf(texture);
}

} // namespace Engine
