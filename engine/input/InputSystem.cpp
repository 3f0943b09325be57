/*
 * Turns the events polled from the source into the touches, pointer and button states of one
 * frame. Step first ages the last frame's state, then takes the held-over events followed by the
 * newly polled ones; each is either applied or put back into waiting, as MustWait and the order
 * keys decide. The query methods only read the result.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cstdint>

namespace Engine {
namespace {

using Kind = InputEvent::Kind;

bool IsPointerEvent(const InputEvent& event) {
    return event.kind == Kind::PointerMove || event.kind == Kind::ButtonDown || event.kind == Kind::ButtonUp;
}

// Events that must stay in order with each other: those of one finger, or of the pointer.
int64_t OrderKey(const InputEvent& event) {
    // Finger ids are ints, so INT64_MIN can't collide with one. All buttons share this key with
    // pointer moves, so a waiting button event also holds back later moves.
    return IsPointerEvent(event) ? INT64_MIN : event.id;
}

bool IsEnded(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

} // namespace

// Unlike FindLive, this also returns a touch that ended in this frame, which MustWait needs to
// see.
const Touch* InputSystem::Find(int finger) const {
    for (const Touch& touch : touches)
        if (touch.fingerId == finger) return &touch;
    return nullptr;
}

Touch* InputSystem::FindLive(int finger) {
    for (Touch& touch : touches)
        if (touch.fingerId == finger && !IsEnded(touch)) return &touch;
    return nullptr;
}

bool InputSystem::MustWait(const InputEvent& event) const {
    const bool begunThisFrame = std::find(begunNow.begin(), begunNow.end(), event.id) != begunNow.end();
    const bool validButton = event.id >= 0 && event.id < kButtonCount;
    switch (event.kind) {
    case Kind::FingerDown: { // a finger lifted in this frame comes down again in the next
        const Touch* touch = Find(event.id);
        return touch != nullptr && IsEnded(*touch);
    }
    case Kind::FingerUp:
    case Kind::FingerCancel:
        // Applied at once, the release would overwrite Began before anyone could read it.
        return begunThisFrame;
    case Kind::ButtonDown:
        // Release and press in one frame would leave held and wasHeld both true, and neither edge
        // would show.
        return validButton && buttons[event.id].releasedNow;
    case Kind::ButtonUp:
        return validButton && buttons[event.id].pressedNow;
    default:
        return false;
    }
}

void InputSystem::Apply(const InputEvent& event) {
    switch (event.kind) {
    case Kind::FingerDown:
        if (FindLive(event.id) != nullptr) { // already down: take it as a move
            Apply(InputEvent::FingerMove(event.id, event.position));
            return;
        }
        touches.push_back({event.id, TouchPhase::Began, event.position, {}});
        begunNow.push_back(event.id);
        return;
    case Kind::FingerMove:
        if (Touch* touch = FindLive(event.id); touch && touch->position != event.position) {
            // Added up, since several moves can arrive in one frame; a finger that lands at x 10
            // and moves to 15 stays Began with a delta of 5.
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        }
        return;
    case Kind::FingerUp:
        if (Touch* touch = FindLive(event.id)) {
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            touch->phase = TouchPhase::Ended;
        }
        return;
    case Kind::FingerCancel:
        if (Touch* touch = FindLive(event.id)) touch->phase = TouchPhase::Canceled;
        return;
    case Kind::PointerMove:
        pointer = event.position;
        return;
    case Kind::ButtonDown:
    case Kind::ButtonUp: {
        // MustWait lets unknown buttons through without indexing the array; they are dropped here.
        if (event.id < 0 || event.id >= kButtonCount) return;
        ButtonState& button = buttons[event.id];
        const bool down = event.kind == Kind::ButtonDown;
        button.held = down;
        (down ? button.pressedNow : button.releasedNow) = true;
        return;
    }
    }
}

void InputSystem::Step(World&) {
    // What ended last frame is gone; the rest holds still unless told otherwise.
    std::erase_if(touches, IsEnded);
    // Runs after the erase, since resetting the phase first would turn ended touches into
    // stationary ones.
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    begunNow.clear();
    for (ButtonState& button : buttons) {
        // Has to be copied before any event is applied, as both button edges come from comparing
        // held with wasHeld.
        button.wasHeld = button.held;
        button.pressedNow = button.releasedNow = false;
    }

    std::vector<InputEvent> events;
    // Leaves waiting empty, so the loop can refill it while walking events, and keeps older events
    // ahead of the polled ones.
    events.swap(waiting);
    if (source) source->Poll(events);
    std::vector<int64_t> blocked; // order keys with an event waiting
    for (const InputEvent& event : events) {
        const int64_t key = OrderKey(event);
        // Down, up, down of one finger in a single poll takes three frames: the up waits and
        // blocks the key, so the second down waits too; next frame the up applies and the down
        // waits for the ended touch to go.
        const bool behind = std::find(blocked.begin(), blocked.end(), key) != blocked.end();
        if (behind || MustWait(event)) {
            waiting.push_back(event);
            if (!behind) blocked.push_back(key);
            continue;
        }
        Apply(event);
    }
}

bool InputSystem::ButtonHeld(int button) const {
    return button >= 0 && button < kButtonCount && buttons[button].held;
}

bool InputSystem::ButtonDown(int button) const {
    return ButtonHeld(button) && !buttons[button].wasHeld;
}

bool InputSystem::ButtonUp(int button) const {
    return button >= 0 && button < kButtonCount && !buttons[button].held && buttons[button].wasHeld;
}

} // namespace Engine
