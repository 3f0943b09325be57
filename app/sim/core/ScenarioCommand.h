#pragma once
// One shot into a chain laid out by hand, run in the play scene of the scenario's level until
// the shot's phase is over (scene/ChainScenario.h has the file form and the result).
//
// The level starts as in play, with the level table's tuning for that level, and is then
// held still: the spawner is stopped and its first ball taken away, and the tuning relay is
// switched off so that the scenario's "settings" keep their values. The level defaults to 1
// and the seed to 1. A file may also carry "expect" (what a test compares the result with)
// and "description"; any other key is refused.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "scene/ChainScenario.h"

namespace Sim {

// Throws InputError naming the file and the field.
Scenarios::ChainScenario ReadScenarioFile(const std::filesystem::path& file);
// `source` names the input in the error.
Scenarios::ChainScenario ReadScenario(const nlohmann::json& json, std::string_view source);

// Throws InternalError when the scene cannot be built. `finished` is false when the phase did
// not end within a minute of game time.
Scenarios::ChainScenarioResult RunScenario(const Scenarios::ChainScenario& scenario);

// The result for a person: one line per part.
std::string Describe(const Scenarios::ChainScenarioResult& result);

} // namespace Sim
