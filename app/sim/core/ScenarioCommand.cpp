/*
 * Reads a chain scenario from JSON, runs it in a play scene and words the result. ReadScenarioFile
 * parses the file and hands over to ReadScenario, which checks the keys and leaves the values to
 * ReadChainScenario. RunScenario starts the level, holds it still and passes the world to
 * RunChainScenario; Describe turns the outcome into text.
 */
#include "sim/core/ScenarioCommand.h"

#include <array>
#include <sstream>

#include "chain/NodeManager.h"
#include "chain/NodeSpawner.h"
#include "engine/core/World.h"
#include "engine/storage/JsonRead.h"
#include "levels/SpeedAdjuster.h"
#include "scene/PlayScene.h"
#include "sim/core/FreshGame.h"
#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

constexpr uint64_t kDefaultSeed = 1;
constexpr int kDefaultLevel = 1;
constexpr float kStep = 1.0f / 60;

// A field that ReadChainScenario learns to read must be listed here too, or ReadScenario refuses
// the file.
constexpr std::array<std::string_view, 11> kKeys{"level",   "seed",   "settings",   "chain",
                                                 "spacing", "front",  "frozen",     "shot",
                                                 "gutter",  "expect", "description"};

bool IsKey(std::string_view key) {
    for (std::string_view known : kKeys)
        if (key == known) return true;
    return false;
}

template <class Items> std::string Join(const Items& items) {
    std::ostringstream out;
    bool first = true;
    for (const auto& item : items) {
        out << (first ? "" : " ") << item;
        first = false;
    }
    // first is still true when there were no items, so an empty list prints "(none)" and not a
    // blank.
    return first ? "(none)" : out.str();
}

} // namespace

Scenarios::ChainScenario ReadScenario(const nlohmann::json& json, std::string_view source) {
    const std::string prefix = std::string(source) + ": ";
    // A value that is not an object has no keys to check here and goes on to ReadChainScenario,
    // which decides on it.
    if (json.is_object())
        for (const auto& [key, value] : json.items())
            if (!IsKey(key))
                throw InputError(prefix + "scenario field '" + key + "': is not a scenario field");
    Scenarios::ChainScenario scenario;
    std::string error;
    if (!Scenarios::ReadChainScenario(json, scenario, error)) throw InputError(prefix + error);
    return scenario;
}

Scenarios::ChainScenario ReadScenarioFile(const std::filesystem::path& file) {
    const Engine::JsonRead::Parsed parsed = Engine::JsonRead::ParseFile(file);
    if (!parsed.Ok()) throw InputError(file.string() + ": " + parsed.error);
    return ReadScenario(parsed.value, file.string());
}

Scenarios::ChainScenarioResult RunScenario(const Scenarios::ChainScenario& scenario) {
    const int level = scenario.level.value_or(kDefaultLevel);
    // Declared before the world, so the fresh game is set up first and destroyed only after the
    // world is gone.
    FreshGame game(std::nullopt, scenario.seed.value_or(kDefaultSeed));
    Engine::World world;
    StorePlayerLevel(level);
    const PlayScene::Objects scene = PlayScene::Build(world, GameTable());

    // The level's start: its tuning handed over, its first ball placed, paused.
    world.Tick(kStep);
    if (scene.spawner == nullptr || scene.relay == nullptr)
        throw InternalError("the play scene is incomplete");
    scene.spawner->ResetSpawn();
    // Switched off only after the tick above, which hands the level's tuning over; off any
    // earlier, the scenario would run without that tuning.
    scene.relay->SetEnabled(false);
    Nodes::NodeManager::InitNode();
    return Scenarios::RunChainScenario(world, scenario, kStep);
}

std::string Describe(const Scenarios::ChainScenarioResult& result) {
    std::vector<std::string> states;
    for (States::Game::GameState state : result.states)
        states.emplace_back(Scenarios::GameStateName(state));
    std::ostringstream out;
    out << "chain:     " << Join(result.chain) << "\n"
        << "combo:     " << result.combo << "\n"
        << "sounds:    " << Join(result.sounds) << "\n"
        << "praise:    " << (result.praise ? std::to_string(*result.praise) : "none") << "\n"
        << "back time: " << result.backTime << " s\n"
        << "states:    " << Join(states) << "\n"
        << "frames:    " << result.frames << "\n";
    return out.str();
}

} // namespace Sim
