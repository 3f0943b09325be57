#pragma once
// The host's clock: real time collects in an accumulator and leaves it in fixed steps of game
// time. The accumulator has a ceiling, so a stall (a dragged window, a debugger, a slow
// frame) costs at most a few catch-up steps instead of a spiral of ever longer frames.
//
//   clock.Add(secondsSinceLastFrame);
//   while (clock.TakeStep()) world.Tick(clock.Step());
namespace Desktop {

class FrameClock {
public:
    // At most this much real time is owed at once: 15 steps of 1/60 s.
    static constexpr double kCeilingSeconds = 0.25;

    explicit FrameClock(double stepSeconds, double ceilingSeconds = kCeilingSeconds)
        : step(stepSeconds), ceiling(ceilingSeconds < stepSeconds ? stepSeconds : ceilingSeconds) {}

    // Real time that has passed; negative times (a clock that went back) count as none.
    void Add(double seconds);
    // True, and one step less owed, when a whole step is owed.
    bool TakeStep();
    double Step() const { return step; }
    double Owed() const { return owed; }

private:
    double step;
    double ceiling;
    double owed = 0;
};

} // namespace Desktop
