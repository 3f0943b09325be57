#include "desktop/FrameClock.h"

#include <algorithm>

namespace Desktop {

namespace {

// Display frames are not exactly one step long; a frame a hair short of a step still counts,
// so a 60 Hz display steps once per frame instead of skipping one now and then.
constexpr double kSlack = 1e-4;

} // namespace

void FrameClock::Add(double seconds) {
    owed = std::min(owed + std::max(seconds, 0.0), ceiling);
}

bool FrameClock::TakeStep() {
    if (owed + kSlack < step) return false;
    owed = std::max(owed - step, 0.0);
    return true;
}

} // namespace Desktop
