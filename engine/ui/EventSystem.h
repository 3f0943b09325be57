#pragma once
// The UI's share of the input: a frame system in the input phase, after the input model has
// taken this frame's snapshot (engine/input/InputSystem.h).
//
// Every frame it first brings the UI up to date (Canvas::ForceUpdateCanvases: the trees of the
// world's canvases, those in which something changed), then follows
// each pointer. While fingers touch the screen each finger is a pointer; otherwise the mouse
// pointer with button 0 is. A pointer is cast into the canvases that have an active
// GraphicRaycaster (RaycastAll, topmost first) only when a press or a release needs the hit,
// so frames without such an edge cost no ray cast. For each pointer:
//   press    the nearest enabled control (engine/ui/Selectable.h) on or above the topmost hit
//            takes the press; so does the nearest one that handles drags, for dragging;
//   move     while held, a move drags that control (a pressed control other than the dragged
//            one then loses its press);
//   release  the pressed control is released, and clicked when the topmost hit's control is
//            still that one. A cancelled touch never clicks.
// Clicks and value changes therefore reach listeners in the input phase, before any Update.
//
// Reach it through Of(world) or Current(): they make the input model first, so the UI always
// reads this frame's input.
#include <map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class InputSystem;

class EventSystem : public FrameSystem {
public:
    static constexpr int kMousePointer = -1;

    static EventSystem& Of(World& world);
    // The current world's.
    static EventSystem& Current();

    FramePhase Phase() const override { return FramePhase::Input; }
    void Step(World& world) override;

    // Hits of every active ray caster, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // Whether the pointer is over a raycast-target graphic: the mouse pointer by default, or a
    // finger that touches the screen in this frame. Cast at the pointer's position of this
    // frame when first asked in the frame; later questions in the frame get the same answer.
    bool IsPointerOverGameObject(int pointerId = kMousePointer) const;
    // The control a pointer holds pressed (null when none).
    Selectable* PressedControl(int pointerId = kMousePointer) const;

    // The world's canvases (engine/ui/CanvasRegistry.h).
    CanvasRegistry& Canvases() { return canvases; }

private:
    struct Pointer {
        Vector2 position;
        Vector2 pressPosition;
        Handle<Selectable> pressed;
        Handle<Selectable> dragged;
        bool eligibleForClick = false;
        bool seen = false;
        // IsPointerOverGameObject()'s answer for this frame, once asked.
        mutable bool overKnown = false;
        mutable bool over = false;
    };

    void Process(int id, Vector2 position, bool pressedNow, bool releasedNow, bool canceled);
    // The topmost graphic's object under the point, or null.
    GameObject* TopHit(Vector2 position) const;
    void Press(Pointer& pointer, PointerEventData& data, GameObject* top);
    void Drag(Pointer& pointer, PointerEventData& data);
    void Release(Pointer& pointer, PointerEventData& data, GameObject* top, bool canceled);

    World* world = nullptr;
    // The world last stepped, whether this is its event system, and then its input system.
    const World* stepsOf = nullptr;
    bool ownSystem = false;
    const InputSystem* inputSystem = nullptr;
    std::map<int, Pointer> pointers;
    CanvasRegistry canvases;
};

} // namespace Engine
