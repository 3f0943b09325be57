#pragma once
// What a host reports of the player's input: the changes since its last report, in order.
// The desktop host turns window events into these; tests use ScriptedInput.
#include <vector>

#include "engine/math/Vector2.h"

namespace Engine {

struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, PointerMove, ButtonDown, ButtonUp };

    Kind kind;
    int id = 0;       // the finger, or the button (0 left, 1 right, 2 middle)
    Vector2 position; // screen pixels, from the bottom-left corner, y up (fingers and pointer)

    static InputEvent FingerDown(int finger, Vector2 at) { return {Kind::FingerDown, finger, at}; }
    static InputEvent FingerMove(int finger, Vector2 at) { return {Kind::FingerMove, finger, at}; }
    static InputEvent FingerUp(int finger, Vector2 at) { return {Kind::FingerUp, finger, at}; }
    static InputEvent FingerCancel(int finger) { return {Kind::FingerCancel, finger, {}}; }
    static InputEvent PointerMove(Vector2 at) { return {Kind::PointerMove, 0, at}; }
    static InputEvent ButtonDown(int button) { return {Kind::ButtonDown, button, {}}; }
    static InputEvent ButtonUp(int button) { return {Kind::ButtonUp, button, {}}; }
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last call. Called once at the start of every frame.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

} // namespace Engine
