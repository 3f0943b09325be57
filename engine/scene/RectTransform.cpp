#include "engine/scene/RectTransform.h"

namespace Engine {

void RectTransform::SetSizeDelta(Vector2 size) {
    Vector2 position = AnchoredPosition();
    offsetMin = {position.x - size.x * pivot.x, position.y - size.y * pivot.y};
    offsetMax = {position.x + size.x * (1 - pivot.x), position.y + size.y * (1 - pivot.y)};
}

Vector2 RectTransform::AnchoredPosition() const {
    Vector2 size = SizeDelta();
    return {offsetMin.x + size.x * pivot.x, offsetMin.y + size.y * pivot.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 shift = position - AnchoredPosition();
    offsetMin += shift;
    offsetMax += shift;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {0, 0};
    offsetMax = {0, 0};
}

} // namespace Engine
