#pragma once
// The input model of one world: the touches, the pointer and its buttons as they are in this
// frame, taken from the host's input source in the input phase at the start of every frame.
//
// Edges last exactly one frame: a touch is Began in the frame its finger comes down and Ended
// in the frame it lifts (and gone in the next); a button is "down" in the frame it is pressed
// and "up" in the frame it is released. When a finger or button goes down and up between two
// frames, the release waits for the next frame, so no press is lost; later events of that
// finger (or of the pointer) wait behind it, to stay in order.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace Engine {

class InputSystem : public FrameSystem {
public:
    static constexpr int kButtonCount = 3;

    FramePhase Phase() const override { return FramePhase::Input; }
    void Step(World& world) override;

    // The host's source; without one there is no input.
    void SetSource(std::shared_ptr<InputSource> newSource) { source = std::move(newSource); }

    // Touches in the order their fingers came down.
    const std::vector<Touch>& Touches() const { return touches; }
    Vector2 PointerPosition() const { return pointer; }
    // False for buttons outside 0 ... 2.
    bool ButtonHeld(int button) const;
    bool ButtonDown(int button) const;
    bool ButtonUp(int button) const;

private:
    struct ButtonState {
        bool held = false;
        bool wasHeld = false; // at the end of the last frame
        bool pressedNow = false;
        bool releasedNow = false;
    };

    bool MustWait(const InputEvent& event) const;
    void Apply(const InputEvent& event);
    Touch* FindLive(int finger);
    const Touch* Find(int finger) const;

    std::shared_ptr<InputSource> source;
    std::vector<InputEvent> waiting; // held over for the next frame
    std::vector<Touch> touches;
    std::vector<int> begunNow; // fingers that came down in this frame
    Vector2 pointer;
    std::array<ButtonState, kButtonCount> buttons{};
};

} // namespace Engine
