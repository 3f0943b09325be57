#pragma once
// The base of the controls a pointer works (buttons, sliders, toggles).
//
// The event system (engine/ui/EventSystem.h) sends a pointer's press to the nearest enabled
// control on or above the topmost graphic under it, and its release to the same control; a
// press and release on the same control is a click. A control that handles drags gets the
// pointer's moves while it is held. A control works only while interactable and allowed by
// its canvas groups; a control that does not work still takes the press, so nothing under it
// gets it.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

struct PointerEventData {
    int pointerId = 0;     // the finger, or EventSystem::kMousePointer
    Vector2 position;      // screen pixels
    Vector2 pressPosition; // where the press began
    Vector2 delta;         // movement since the last frame
};

class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    // Active, enabled and interactable: what the handlers check before acting.
    bool Works() const { return IsActiveAndEnabled() && IsInteractable(); }

    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
};

} // namespace Engine
