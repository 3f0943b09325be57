/*
 * Finds the rectangle, canvas and final colour of a graphic by looking them up on its object and
 * the objects above it at each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

RectTransform* Graphic::GetRectTransform() const {
    return gameObject->GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    for (const Transform* at = transform; at != nullptr; at = at->Parent())
        if (Canvas* canvas = at->gameObject->GetComponent<Canvas>(); canvas && canvas->IsEnabled())
            return canvas;
    return nullptr;
}

Color Graphic::DrawColor() const {
    Color drawn = color;
    // Only the copy is changed: alpha 0.8 under a group alpha of 0.5 draws at 0.4, and color keeps
    // 0.8.
    drawn.a *= CanvasGroup::AlphaAt(*gameObject);
    return drawn;
}

bool Graphic::IsDrawn() const {
    return IsActiveAndEnabled() && !gameObject->IsTemplate() && GetCanvas() != nullptr;
}

} // namespace Engine
