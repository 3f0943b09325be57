#pragma once
// Plays a replay (Replay.h) again. The pieces a host needs to show one:
//
//   RestoreSave(replay);                                  // in the world, before the scene
//   auto input = std::make_shared<ReplayInput>(replay);   // the recorded input, frame by frame
//   world.System<Engine::InputSystem>().SetSource(input);
//   ReplayChecker checker(replay);
//   ... each frame: world.Tick(replay.header.step);
//       if (auto differs = checker.FrameEnded()) { report *differs; stop; }
//       if (checker.Done()) stop;
//
// and PlayReplay(), which does all of it headless, as the simulator's replay command does.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"
#include "sim/core/Replay.h"

namespace Sim {

// Puts the replay's save record into the game's save data (the seed is the host's to set:
// Engine::Random::SeedAll(replay.header.seed) before the world is made).
void RestoreSave(const Replay& replay);

class ReplayInput : public Engine::InputSource {
public:
    explicit ReplayInput(const Replay& replay) : inputs(replay.inputs) {}
    // The events recorded for the frame about to run.
    void Poll(std::vector<Engine::InputEvent>& events) override;

private:
    const std::vector<ReplayInputEvent>& inputs;
    size_t next = 0;
    int frame = 0;
};

struct ReplayDifference {
    int frame = 0;
    std::string what; // "the chain (12 balls, recorded 13)"
};

class ReplayChecker {
public:
    explicit ReplayChecker(const Replay& replay) : replay(replay) {}
    // After each tick: the first difference from the recording at this frame's check, if any.
    std::optional<ReplayDifference> FrameEnded();
    // True once the recorded end frame has been played.
    bool Done() const { return frame >= replay.end.frame; }
    int Frame() const { return frame; }
    int ChecksPassed() const { return passed; }

private:
    std::optional<ReplayDifference> Compare(const ReplayCheck& check);

    const Replay& replay;
    size_t next = 0;
    int frame = 0;
    int passed = 0;
};

struct ReplayVerdict {
    std::optional<ReplayDifference> difference; // none when every check agreed
    int frames = 0;                             // frames played
    int checks = 0;                             // checks that agreed
};

// Plays the replay headless with the game's level table, in a fresh temporary data folder.
ReplayVerdict PlayReplay(const Replay& replay);

} // namespace Sim
