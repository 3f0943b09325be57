#pragma once
// Engine services that take part in every frame (input, tweens, physics) plug in here.
namespace Engine {

class World;

enum class FramePhase {
    Input,   // first: the input snapshot from the host
    Tweens,  // after delayed calls and routines
    Physics, // trigger and collision notifications
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual FramePhase Phase() const = 0;
    virtual void Step(World& world) = 0;
};

} // namespace Engine
