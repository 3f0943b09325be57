/*
 * Collects steps as functions that each return a Wait, then packs them into one routine. On each
 * resume that routine calls the current step, moves on while steps report Done, and hands the
 * first other wait to its caller.
 */
#include "engine/schedule/Routine.h"

namespace Engine {

Sequence& Sequence::Do(std::function<void()> action) {
    steps.push_back([action = std::move(action)] {
        action();
        return Wait::Done();
    });
    return *this;
}

Sequence& Sequence::WaitSeconds(float seconds) {
    // A waiting step yields once with its wait, then is done on the next resume.
    return Step([seconds, waited = false]() mutable {
        if (waited) return Wait::Done();
        waited = true;
        return Wait::Seconds(seconds);
    });
}

Sequence& Sequence::WaitRealtimeSeconds(float seconds) {
    return Step([seconds, waited = false]() mutable {
        if (waited) return Wait::Done();
        waited = true;
        return Wait::RealtimeSeconds(seconds);
    });
}

Sequence& Sequence::WaitFrame() {
    return WaitFrames(1);
}

Sequence& Sequence::WaitFrames(int frames) {
    return Step([frames, left = frames]() mutable {
        if (left <= 0) {
            // Restored so that the step can count again. With 2 frames it yields twice and reports
            // Done on the third call.
            left = frames;
            return Wait::Done();
        }
        --left;
        return Wait::NextFrame();
    });
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    // The condition is tested as soon as the step is reached, so one already true costs no frame.
    return Step(
        [condition = std::move(condition)] { return condition() ? Wait::Done() : Wait::NextFrame(); });
}

Sequence& Sequence::Step(std::function<Wait()> step) {
    steps.push_back(std::move(step));
    return *this;
}

RoutineFunction Sequence::Build() {
    // The steps move out, leaving the Sequence empty. Copies of the routine share them, but each
    // has its own index.
    auto shared = std::make_shared<std::vector<std::function<Wait()>>>(std::move(steps));
    return [shared, index = size_t{0}]() mutable {
        while (index < shared->size()) {
            Wait wait = (*shared)[index]();
            if (wait.kind != Wait::Kind::Done) return wait;
            ++index;
        }
        return Wait::Done();
    };
}

} // namespace Engine
