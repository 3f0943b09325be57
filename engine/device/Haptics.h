#pragma once
// The host's vibration motor, where the machine has one.
#include <cstdint>
#include <vector>

namespace Engine {

class Haptics {
public:
    virtual ~Haptics() = default;
    // Plays a pattern of alternating pauses and pulses in milliseconds, starting with a pause.
    // `repeat` is the index in the pattern to go on from at its end, or -1 to play it once.
    virtual void Vibrate(const std::vector<int64_t>& patternMilliseconds, int repeat) = 0;
    virtual void Cancel() = 0;
};

} // namespace Engine
