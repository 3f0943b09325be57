/*
 * Queues events in the order they are scripted and hands them all over at the next Poll. Tap and
 * Click queue press and release together; InputSystem is what spreads them over two frames.
 */
#include "engine/input/ScriptedInput.h"

namespace Engine {

void ScriptedInput::Tap(float x, float y, int finger) {
    Press(x, y, finger);
    Release(finger);
}

void ScriptedInput::Press(float x, float y, int finger) {
    fingers[finger] = {x, y};
    if (finger == 0) {
        // Queued before the button, so that the pointer is already in place when the press is
        // applied.
        MovePointer(x, y);
        PressButton(0);
    }
    queued.push_back(InputEvent::FingerDown(finger, {x, y}));
}

void ScriptedInput::Move(float x, float y, int finger) {
    fingers[finger] = {x, y};
    if (finger == 0) MovePointer(x, y);
    queued.push_back(InputEvent::FingerMove(finger, {x, y}));
}

void ScriptedInput::Release(int finger) {
    // For a finger with no recorded position, operator[] inserts a value-initialised one and that
    // is reported.
    queued.push_back(InputEvent::FingerUp(finger, fingers[finger]));
    if (finger == 0) ReleaseButton(0);
}

void ScriptedInput::Cancel(int finger) {
    queued.push_back(InputEvent::FingerCancel(finger));
    if (finger == 0) ReleaseButton(0);
}

void ScriptedInput::MovePointer(float x, float y) {
    queued.push_back(InputEvent::PointerMove({x, y}));
}
void ScriptedInput::PressButton(int button) {
    queued.push_back(InputEvent::ButtonDown(button));
}
void ScriptedInput::ReleaseButton(int button) {
    queued.push_back(InputEvent::ButtonUp(button));
}

void ScriptedInput::Click(float x, float y, int button) {
    MovePointer(x, y);
    PressButton(button);
    ReleaseButton(button);
}

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
    // Appended at the end, because InputSystem passes in a list that may already hold older
    // events.
    events.insert(events.end(), queued.begin(), queued.end());
    queued.clear();
}

} // namespace Engine
