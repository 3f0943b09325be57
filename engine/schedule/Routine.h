#pragma once
// Timed routines without language coroutines.
//
// A routine is a function that the scheduler calls each time it resumes; it does a slice of
// work and says how long to wait before the next call, or that it is done. Sequence builds
// the common "wait, do, wait until ..." shapes from steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using RoutineId = uint64_t;

struct Wait {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, Done };
    Kind kind = Kind::NextFrame;
    float seconds = 0;

    static Wait NextFrame() { return {Kind::NextFrame, 0}; }
    // Scaled game time.
    static Wait Seconds(float s) { return {Kind::Seconds, s}; }
    static Wait RealtimeSeconds(float s) { return {Kind::RealtimeSeconds, s}; }
    static Wait Done() { return {Kind::Done, 0}; }
};

using RoutineFunction = std::function<Wait()>;

// Builds a routine from steps that run in order.
//   Sequence().WaitSeconds(0.93f).Do([&] { OpenPanel(); }).WaitUntil([&] { return ready; }).Build()
class Sequence {
public:
    Sequence& Do(std::function<void()> action);
    Sequence& WaitSeconds(float seconds);
    Sequence& WaitRealtimeSeconds(float seconds);
    Sequence& WaitFrame();
    Sequence& WaitFrames(int frames);
    Sequence& WaitUntil(std::function<bool()> condition);
    // A step that may take several resumes: it returns Done when finished, else how to wait.
    Sequence& Step(std::function<Wait()> step);
    RoutineFunction Build();

private:
    std::vector<std::function<Wait()>> steps;
};

} // namespace Engine
