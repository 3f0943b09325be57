/*
 * Turns the input system's touches and mouse state into press, drag, release and click calls on UI
 * controls. Each step updates the canvases, runs Process for each touch and then for the mouse,
 * and drops the pointers that were not seen. Process works on the Pointer record kept between
 * steps, casts at most one ray itself, and calls Press, Drag and Release in that order. Controls
 * are kept as handles and fetched again with Get() in each step.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasUpdate.h"

namespace Engine {
namespace {

// The nearest enabled control on or above the object that `wanted` accepts.
template <class Wanted> Selectable* ControlAbove(GameObject* object, Wanted wanted) {
    // The walk starts at the object itself and passes over disabled controls, so a press on one
    // goes to the nearest enabled control above it. A null object gives null.
    for (const Transform* at = object ? object->transform : nullptr; at != nullptr; at = at->Parent())
        for (Selectable* control : at->gameObject->GetComponents<Selectable>())
            if (control->IsEnabled() && wanted(*control)) return control;
    return nullptr;
}

Selectable* PressTarget(GameObject* object) {
    return ControlAbove(object, [](const Selectable&) { return true; });
}

Selectable* DragTarget(GameObject* object) {
    return ControlAbove(object, [](const Selectable& control) { return control.HandlesDrag(); });
}

} // namespace

EventSystem& EventSystem::Of(World& world) {
    world.System<InputSystem>();
    EventSystem& system = world.System<EventSystem>();
    // Set here as well as in Step, so that RaycastAll can cast before the first step; without a
    // world it finds nothing.
    system.world = &world;
    return system;
}

EventSystem& EventSystem::Current() {
    return Of(World::Current());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    return world ? RaycastAllCanvases(*world, screenPoint) : std::vector<RaycastResult>{};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto found = pointers.find(pointerId);
    if (found == pointers.end()) return false;
    const Pointer& pointer = found->second;
    // Process clears overKnown in each step, so the ray is cast only for pointers that are asked
    // about.
    if (!pointer.overKnown) {
        pointer.over = TopHit(pointer.position) != nullptr;
        pointer.overKnown = true;
    }
    return pointer.over;
}

Selectable* EventSystem::PressedControl(int pointerId) const {
    const auto found = pointers.find(pointerId);
    return found != pointers.end() ? found->second.pressed.Get() : nullptr;
}

void EventSystem::Step(World& stepping) {
    world = &stepping;
    // The world's own event system keeps its world's systems, which stay while the world does;
    // any other looks them up in every step.
    if (stepsOf != &stepping) {
        stepsOf = &stepping;
        ownSystem = stepping.FindSystem<EventSystem>() == this;
        inputSystem = nullptr;
    }
    if (ownSystem) UpdateCanvases(canvases);
    else UpdateCanvases(stepping);
    const InputSystem* input = ownSystem && inputSystem ? inputSystem : stepping.FindSystem<InputSystem>();
    // A null result is kept too, but the test above then looks again in the next step, so an input
    // system added later is found.
    if (ownSystem) inputSystem = input;
    // Process sets the mark again for each pointer it handles. A finger that ended is still
    // handled in that step and is erased in the next, when it is no longer listed.
    for (auto& [id, pointer] : pointers)
        pointer.seen = false;
    if (input != nullptr) {
        const std::vector<Touch>& touches = input->Touches();
        for (const Touch& touch : touches) {
            const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            Process(touch.fingerId, touch.position, touch.phase == TouchPhase::Began, ended,
                    touch.phase == TouchPhase::Canceled);
        }
        // The mouse pointer is always followed, for IsPointerOverGameObject(); its button
        // counts only while no finger touches the screen.
        const bool mouseButtons = touches.empty();
        Process(kMousePointer, input->PointerPosition(), mouseButtons && input->ButtonDown(0),
                mouseButtons && input->ButtonUp(0), false);
    }
    std::erase_if(pointers, [](const auto& entry) { return !entry.second.seen; });
}

void EventSystem::Process(int id, Vector2 position, bool pressedNow, bool releasedNow, bool canceled) {
    // Must be read before pointers[id] creates the entry. A finger first seen at (300, 200) then
    // gets a delta of zero, not (300, 200), and causes no drag.
    const bool known = pointers.count(id) != 0;
    Pointer& pointer = pointers[id];
    pointer.seen = true;
    pointer.overKnown = false;
    const Vector2 delta = known ? position - pointer.position : Vector2{};
    pointer.position = position;
    // Cast before any handler runs, so a press and a click see the UI as the pointer found it.
    const bool clickPossible = releasedNow && !canceled && pointer.eligibleForClick && pointer.pressed;
    // When press and release fall in the same step, both use this one hit.
    GameObject* top = pressedNow || clickPossible ? TopHit(position) : nullptr;

    PointerEventData data{id, position, pointer.pressPosition, delta};
    if (pressedNow) Press(pointer, data, top);
    if (delta != Vector2{}) Drag(pointer, data);
    if (releasedNow) Release(pointer, data, top, canceled);
}

GameObject* EventSystem::TopHit(Vector2 position) const {
    const std::vector<RaycastResult> hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::Press(Pointer& pointer, PointerEventData& data, GameObject* top) {
    pointer.pressPosition = data.position;
    data.pressPosition = data.position;
    pointer.pressed = PressTarget(top);
    pointer.dragged = DragTarget(top);
    pointer.eligibleForClick = true;
    if (Selectable* pressed = pointer.pressed.Get()) pressed->OnPointerDown(data);
}

void EventSystem::Drag(Pointer& pointer, PointerEventData& data) {
    Selectable* dragged = pointer.dragged.Get();
    if (dragged == nullptr) return;
    // The first move of any length is enough to take the press away; the dragged control keeps
    // receiving moves afterwards.
    if (Selectable* pressed = pointer.pressed.Get(); pressed && pressed != dragged) {
        pressed->OnPointerUp(data);
        pointer.pressed.Reset();
        pointer.eligibleForClick = false;
    }
    dragged->OnDrag(data);
}

void EventSystem::Release(Pointer& pointer, PointerEventData& data, GameObject* top, bool canceled) {
    // The handles are cleared before the handlers run, so PressedControl() already returns null
    // inside them.
    Selectable* pressed = pointer.pressed.Get();
    pointer.pressed.Reset();
    pointer.dragged.Reset();
    if (pressed == nullptr) return;
    pressed->OnPointerUp(data);
    // The target is looked up after OnPointerUp, so a control that its own handler disabled gets
    // no click.
    if (!canceled && pointer.eligibleForClick && PressTarget(top) == pressed) pressed->OnPointerClick(data);
}

} // namespace Engine
