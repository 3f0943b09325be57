#pragma once
// One level played headless from its start, through the game's own input path: a tap on the
// screen dismisses the start panel, shots are taps on the floor cast through the main camera,
// and swaps are taps on the cannon. The world is stepped at a fixed step; a bot decides the
// taps whenever the cannon can shoot.
//
//   PlayResult result = PlayLevel({.level = 3, .bot = "random", .seed = 7});
//   std::cout << ResultLine(result);   // level 3: won in 74.2 s, 41 shots
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "levels/CellData.h"

namespace Sim {

enum class Outcome { Won, Lost, Timeout };
// "won", "lost", "timeout".
std::string_view OutcomeName(Outcome outcome);

struct PlayOptions {
    int level = 1; // the player's level is set to this before the level starts
    std::string bot = "greedy";
    uint64_t seed = 1;                            // both of the game's random streams, and the bot's own
    std::optional<std::filesystem::path> dataDir; // a fresh temporary folder when empty
    float maxSeconds = 600;                       // of game time, then the run is a timeout
    float step = 1.0f / 60;
    // Least game time between two taps of the bot, as for a quick player.
    float thinkSeconds = 0.25f;
    // The level table; the game's own when empty.
    std::optional<CellData> table;
};

struct PlayResult {
    int level = 0;
    std::string bot;
    uint64_t seed = 0;
    Outcome result = Outcome::Timeout;
    double seconds = 0; // game time from the level's start
    int frames = 0;
    int shots = 0; // balls fired
    int balls = 0; // balls of the level's order
    int maxCombo = 0;
    int propsMade = 0; // prop balls formed in the chain
    double wallMs = 0;
};

// Throws InputError for options it cannot run, InternalError when the game does not play.
PlayResult PlayLevel(const PlayOptions& options);

// "level 3: won in 74.2 s, 41 shots".
std::string ResultLine(const PlayResult& result);
nlohmann::json ToJson(const PlayResult& result);

} // namespace Sim
