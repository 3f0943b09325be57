#include "desktop/LevelWatch.h"

#include "sim/core/FreshGame.h"

namespace Desktop {

using States::Game::GameState;
using States::Game::GameStateManager;

std::optional<Sim::PlayResult> LevelWatch::AfterFrame() {
    const GameState state = GameStateManager::GetGameState();
    std::optional<Sim::PlayResult> ended;
    if (!playing) {
        // The start panel's tap, or a result panel's button, resumes play.
        if (state != GameState::PAUSED) {
            playing = true;
            current = Sim::PlayResult();
            current.level = Sim::PlayerLevel();
            current.bot = "player";
        }
    }
    if (playing) {
        ++current.frames;
        if (state == GameState::SHOOTING && last != GameState::SHOOTING) ++current.shots;
        // The win and the loss both end by pausing; only a win raises the player's level.
        if (state == GameState::PAUSED) {
            current.seconds = current.frames * step;
            current.result = Sim::PlayerLevel() > current.level ? Sim::Outcome::Won : Sim::Outcome::Lost;
            ended = current;
            playing = false;
        }
    }
    last = state;
    return ended;
}

} // namespace Desktop
