#pragma once
// The base of everything a canvas draws: a coloured rectangle on a RectTransform.
//
// A graphic is drawn (and can be hit) when it is enabled, its object is active in the
// hierarchy and an enabled canvas lies above it (or on its own object). It is hit by a
// pointer inside its rectangle when raycastTarget is set and its canvas groups block
// touches (engine/ui/GraphicRaycaster.h). Alpha 0 does not stop hits: a hidden panel is
// deactivated, not faded out.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    uint32_t Roles() const override { return ComponentRole::kGraphic; }
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas on or above this object.
    Canvas* GetCanvas() const;
    // The colour the host draws: color with its alpha times the canvas groups' alpha.
    Color DrawColor() const;
    bool IsDrawn() const;

    // The size a layout gives this graphic when it controls its size (0 where it has none).
    virtual Vector2 PreferredSize() const { return {}; }
};

} // namespace Engine
