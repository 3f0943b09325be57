#pragma once
// Drives a world at a fixed step with no host: tests and the simulator.
#include <functional>

#include "engine/core/World.h"

namespace Engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(World& world, float step = 1.0f / 60.0f) : world(world), step(step) {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Tick(step);
    }
    // Ticks until at least `seconds` of real time have passed.
    void RunFor(float seconds) {
        int frames = static_cast<int>(seconds / step + 0.5f);
        Step(frames < 1 ? 1 : frames);
    }
    // Ticks until the condition holds (checked after each frame) or the time runs out.
    // Returns whether the condition held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds) {
        int limit = static_cast<int>(maxSeconds / step + 0.5f);
        for (int i = 0; i < limit; ++i) {
            world.Tick(step);
            if (condition()) return true;
        }
        return condition();
    }
    float StepSeconds() const { return step; }

private:
    World& world;
    float step;
};

} // namespace Engine
