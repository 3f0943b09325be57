#pragma once
// The result line of each level a person plays, as the simulator prints it
// ("level 3: won in 74.2 s, 41 shots"): the time runs from the tap that starts the level to
// the pause at its end, and every shot fired counts.
#include <optional>

#include "core/GameStateManager.h"
#include "sim/core/PlaySession.h"

namespace Desktop {

class LevelWatch {
public:
    explicit LevelWatch(double stepSeconds) : step(stepSeconds) {}
    // After every frame: the level's result once it has ended in this frame.
    std::optional<Sim::PlayResult> AfterFrame();

private:
    double step;
    bool playing = false;
    Sim::PlayResult current;
    States::Game::GameState last = States::Game::GameState::PAUSED;
};

} // namespace Desktop
