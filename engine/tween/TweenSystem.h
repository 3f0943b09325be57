#pragma once
// The tweens of one world, stepped in the tween phase of every frame (after delayed calls and
// routines). A tween takes its first step in the frame after the one it was made in, so its
// time counts from the moment it was made, as delayed calls do. Finished and killed tweens
// are dropped at the end of the step.
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class TweenSystem : public FrameSystem {
public:
    FramePhase Phase() const override { return FramePhase::Tweens; }
    void Step(World& world) override;

    // Takes a new tween made in frame `frame`.
    void Add(std::shared_ptr<TweenCore> tween, int frame);
    // Kills every tween with the target, those inside sequences included.
    void Kill(const Object* target);
    // Completes every tween of the target that runs on its own (not inside a sequence).
    void Complete(const Object* target);
    bool IsTweening(const Object* target) const;
    // Active tweens that run on their own.
    int ActiveCount() const;

private:
    std::vector<std::shared_ptr<TweenCore>> tweens;
};

} // namespace Engine
