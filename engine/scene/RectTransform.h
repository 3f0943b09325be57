#pragma once
// The rectangle of a UI node, as data: anchors and offsets relative to its parent's rectangle.
// The UI layout that reads it comes with the UI model.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform : public Behaviour<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin;
    Vector2 offsetMax;
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle's size beyond what the anchors span.
    Vector2 SizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(Vector2 size);
    // The pivot's position relative to the anchors' reference point.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Anchors (0,0)-(1,1) with zero offsets: covers the whole parent.
    void Stretch();
};

} // namespace Engine
