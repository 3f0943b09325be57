/*
 * Turns SDL mouse and touch events into engine input events in game screen coordinates, queued
 * until Poll takes them. The left mouse button acts as finger 0, and finger 0 in turn moves the
 * pointer and presses button 0, so mouse and touch produce the same events. The map held has the
 * fingers that are down, touchFingers links SDL's touch ids to their numbers, and mouseFinger says
 * that the mouse is the one holding finger 0.
 */
#include "desktop/WindowInput.h"

#include <utility>

namespace Desktop {

namespace {

using Engine::InputEvent;
using Engine::Vector2;

constexpr int kPrimaryFinger = 0;

// SDL's button numbers to ours: 0 left, 1 right, 2 middle; -1 for the rest.
int ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

void WindowInput::Handle(const SDL_Event& event, const Letterbox& letterbox) {
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return; // the touch itself is reported
        const Vector2 at =
            letterbox.ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        // With the left button down, a mouse move is a finger's drag.
        if (mouseFinger)
            FingerMove(kPrimaryFinger, at);
        else
            MovePointer(at);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        const int button = ButtonOf(event.button.button);
        if (button < 0) return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const Vector2 at =
            letterbox.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        // The other buttons press no finger; the pointer moves first, so the press comes after its
        // position.
        if (button != 0) {
            MovePointer(at);
            queued.push_back(down ? InputEvent::ButtonDown(button) : InputEvent::ButtonUp(button));
            return;
        }
        // If a touch already is finger 0, the press is dropped, and so is its release, because
        // mouseFinger stayed false.
        if (down && !mouseFinger && !held.contains(kPrimaryFinger)) {
            mouseFinger = true;
            FingerDown(kPrimaryFinger, at);
        } else if (!down && mouseFinger) {
            mouseFinger = false;
            FingerUp(kPrimaryFinger, at);
        }
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions are fractions of the window.
        const PixelSize window = letterbox.window;
        const Vector2 at = letterbox.ToScreen(event.tfinger.x * static_cast<float>(window.width),
                                              event.tfinger.y * static_cast<float>(window.height));
        if (event.type == SDL_FINGERDOWN) {
            const int finger = FreeFinger();
            touchFingers[event.tfinger.fingerId] = finger;
            FingerDown(finger, at);
            return;
        }
        const int finger = FingerOf(event.tfinger.fingerId);
        // A touch with no number, such as one still down after ReleaseAll, is ignored.
        if (finger < 0) return;
        if (event.type == SDL_FINGERMOTION) {
            FingerMove(finger, at);
        } else {
            touchFingers.erase(event.tfinger.fingerId);
            FingerUp(finger, at);
        }
        return;
    }
    default:
        return;
    }
}

void WindowInput::Tap(Vector2 screenPoint) {
    if (held.contains(kPrimaryFinger)) return; // the player's own finger 0 is down
    // Both halves are queued together, so one Poll delivers the whole tap.
    FingerDown(kPrimaryFinger, screenPoint);
    FingerUp(kPrimaryFinger, screenPoint);
}

void WindowInput::ReleaseAll() {
    // Works on a copy, because FingerUp erases from held during the loop.
    const std::map<int, Vector2> lifted = held;
    for (const auto& [finger, at] : lifted)
        FingerUp(finger, at);
    // With these cleared, the real release that follows later finds no finger and queues no second
    // lift.
    mouseFinger = false;
    touchFingers.clear();
}

void WindowInput::Poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), queued.begin(), queued.end());
    queued.clear();
}

void WindowInput::MovePointer(Vector2 at) {
    pointer = at;
    queued.push_back(InputEvent::PointerMove(at));
}

void WindowInput::FingerDown(int finger, Vector2 at) {
    // The finger is recorded first, then the events go out in a fixed order: pointer, button,
    // finger. FingerUp lifts the finger before the button.
    held[finger] = at;
    if (finger == kPrimaryFinger) {
        MovePointer(at);
        queued.push_back(InputEvent::ButtonDown(0));
    }
    queued.push_back(InputEvent::FingerDown(finger, at));
}

void WindowInput::FingerMove(int finger, Vector2 at) {
    held[finger] = at;
    if (finger == kPrimaryFinger) MovePointer(at);
    queued.push_back(InputEvent::FingerMove(finger, at));
}

void WindowInput::FingerUp(int finger, Vector2 at) {
    held.erase(finger);
    if (finger == kPrimaryFinger) MovePointer(at);
    queued.push_back(InputEvent::FingerUp(finger, at));
    if (finger == kPrimaryFinger) queued.push_back(InputEvent::ButtonUp(0));
}

int WindowInput::FingerOf(SDL_FingerID touch) const {
    const auto found = touchFingers.find(touch);
    return found == touchFingers.end() ? -1 : found->second;
}

// The lowest number not in use: with 0 and 2 down it is 1. A first touch therefore becomes finger
// 0 unless the mouse holds it.
int WindowInput::FreeFinger() const {
    int finger = kPrimaryFinger;
    while (held.contains(finger))
        ++finger;
    return finger;
}

} // namespace Desktop
