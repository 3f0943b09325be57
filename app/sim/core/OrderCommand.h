#pragma once
// plinkaroo-sim order --level N --seed S [--json]: the order of ball values a level deals and
// its prop runs, as the level loader builds them at the level's start (the scene is built and
// run for one frame with the game's own table and seed, so the draws are the game's).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sim {

struct PropRun {
    std::string kind; // "frozen", "fire", "lightning", "array", "bomb"
    int value = 0;    // the kind's base value
    int start = 0;    // index of the run's first ball in the order
    int length = 0;
};

struct LevelOrder {
    int level = 0;
    uint64_t seed = 0;
    int layout = 0;                    // the gutter layout shown, 1 … 6
    std::vector<int> order;            // in dealing order: entry 0 is dealt first
    std::vector<std::string> unlocked; // the prop kinds open at this level
    std::vector<PropRun> propRuns;     // in order of their start
};

// Throws InputError for a level below 1.
LevelOrder ReadLevelOrder(int level, uint64_t seed);

std::string Describe(const LevelOrder& order);
nlohmann::json ToJson(const LevelOrder& order);

} // namespace Sim
