#pragma once
// One shot into a chain laid out by hand, run until the shot's phase is over: the set-up that
// tests and the simulator's scenario command share.
//
//   {"chain": [4, 8, 8, 2], "spacing": 0.5, "front": 12.0, "frozen": false,
//    "shot": {"value": 8, "touch": 1, "ahead": true}, "settings": {"forezenNo": 4}, "level": 5}
//
// `chain` lists the values from the path's start to its end, the last ball at the travelled
// distance `front` and each neighbour `spacing` behind it; `chain[touch]` is the ball the shot
// touches, and `ahead` puts the shot on its side towards the path's end. `settings` overrides
// the chain manager's settings by field name, `level` is the player's level and `seed` seeds
// both random streams. `gutter` swaps the level's gutter path for a generated one, so that
// chains of any length lie along a real path: {"spiral": {"length": 2000}} is a flat spiral of
// that many world units (turns 1.5 apart) that starts on its outside; give `front` room for
// the chain (spacing times the balls). With a spiral the chain may hold up to 200,000 balls,
// else a level's most. Other keys are left to the caller.
//
// The result: the living balls' values after the phase, the highest combo count reached, the
// sounds asked for, the combo count whose praise picture was shown (or none), the knock-back
// length, the game states entered (as seen after each frame) and the frames run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameStateManager.h"

namespace Engine {
class World;
}
namespace Nodes {
class NumberNode;
}

namespace Scenarios {

struct ChainScenario {
    struct Shot {
        int value = 2;
        int touch = 0;
        bool ahead = true;
    };

    std::vector<int> chain;
    float spacing = 0.5f;
    float front = 12.0f;
    bool frozen = false;
    Shot shot;
    std::vector<std::pair<std::string, double>> settings;
    std::optional<int> level;
    std::optional<uint64_t> seed;
    std::optional<float> spiralLength; // a generated spiral gutter of this length
};

struct ChainScenarioResult {
    std::vector<int> chain;
    int combo = 0;
    std::vector<std::string> sounds;
    std::optional<int> praise;
    float backTime = 0;
    std::vector<States::Game::GameState> states;
    int frames = 0;
    bool finished = false; // the phase ended within the time allowed
};

// Reads the JSON form. On a fault returns false and one message naming the field.
bool ReadChainScenario(const nlohmann::json& json, ChainScenario& scenario, std::string& error);

// Whether `name` is a chain manager setting that a scenario may override.
bool IsChainSetting(std::string_view name);

// The world must hold the gutter (tagged "Gutter"), the destroyer and the chain's handler.
// Balls are clones of the ball template, which is built if the world has none yet.

// Seeds, sets the player's level, the settings and the freeze, swaps in the gutter asked for,
// and lays the chain on the path; returns its balls from the path's start to its end.
std::vector<Nodes::NumberNode*> SetUpChainScenario(Engine::World& world, const ChainScenario& scenario);

// A shot ball of `value` in flight reaches `touched` on the side asked for and is handed over
// as its trigger contact does; returns the shot ball.
Nodes::NumberNode* HandOverShot(Engine::World& world, Nodes::NumberNode& touched, int value, bool ahead);

// Sets up, hands the shot over, then ticks at `step` until the play is back in PREINSERTION,
// paused, won or lost, or `maxSeconds` have passed. A canvas is added if there is none, to
// see the praise.
ChainScenarioResult RunChainScenario(Engine::World& world, const ChainScenario& scenario,
                                     float step = 1.0f / 60, float maxSeconds = 60);

// {"chain", "combo", "sounds", "praise" (null for none), "back_time", "states", "frames"}.
nlohmann::json ToJson(const ChainScenarioResult& result);

std::string_view GameStateName(States::Game::GameState state);

} // namespace Scenarios
