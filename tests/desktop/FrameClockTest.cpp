// The host's fixed steps from real time, with a ceiling after a stall.
#include <gtest/gtest.h>

#include "desktop/FrameClock.h"

namespace {

constexpr double kStep = 1.0 / 60;

int StepsAfter(Desktop::FrameClock& clock, double seconds) {
    clock.Add(seconds);
    int steps = 0;
    while (clock.TakeStep())
        ++steps;
    return steps;
}

TEST(FrameClockTest, RealTimeBecomesWholeSteps) {
    Desktop::FrameClock clock(kStep);
    EXPECT_EQ(StepsAfter(clock, kStep / 2), 0); // half a step owed, none taken
    EXPECT_EQ(StepsAfter(clock, kStep / 2), 1);
    EXPECT_EQ(StepsAfter(clock, 3 * kStep), 3);
    // A 60 Hz display's frames come a hair short or long; each still makes one step.
    int steps = 0;
    for (int frame = 0; frame < 600; ++frame)
        steps += StepsAfter(clock, kStep * (frame % 2 == 0 ? 0.999 : 1.001));
    EXPECT_EQ(steps, 600);
    // A 144 Hz display steps on some of its frames only, 60 times a second.
    steps = 0;
    for (int frame = 0; frame < 144; ++frame)
        steps += StepsAfter(clock, 1.0 / 144);
    EXPECT_NEAR(steps, 60, 1);
}

TEST(FrameClockTest, AStallOwesNoMoreThanTheCeiling) {
    Desktop::FrameClock clock(kStep);
    EXPECT_EQ(StepsAfter(clock, 5.0), static_cast<int>(Desktop::FrameClock::kCeilingSeconds / kStep + 1e-6));
    EXPECT_EQ(StepsAfter(clock, -1.0), 0); // a clock that went back owes nothing
    EXPECT_EQ(StepsAfter(clock, kStep), 1);
}

} // namespace
