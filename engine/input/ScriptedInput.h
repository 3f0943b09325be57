#pragma once
// An input source for tests and scripted runs: what is asked for is reported in the next
// frame. Finger 0 also moves the pointer and holds button 0, as a phone's first finger does;
// other fingers touch only.
//
//   auto input = std::make_shared<ScriptedInput>();
//   world.System<InputSystem>().SetSource(input);
//   input->Tap(540, 300); // Began in the next frame, Ended in the one after
#include <map>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

class ScriptedInput : public InputSource {
public:
    // Down and straight up again.
    void Tap(float x, float y, int finger = 0);
    void Press(float x, float y, int finger = 0);
    void Move(float x, float y, int finger = 0);
    void Release(int finger = 0); // where it was last
    void Cancel(int finger = 0);

    // The pointer and its buttons alone.
    void MovePointer(float x, float y);
    void PressButton(int button);
    void ReleaseButton(int button);
    void Click(float x, float y, int button = 0);

    void Poll(std::vector<InputEvent>& events) override;

private:
    std::vector<InputEvent> queued;
    std::map<int, Vector2> fingers; // last position of each finger
};

} // namespace Engine
