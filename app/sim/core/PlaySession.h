#pragma once
// Levels played headless through the game's own input path: a tap on the screen dismisses the
// start panel, shots are taps on the floor cast through the main camera, swaps are taps on the
// cannon, and a tap on the result panel's button plays on. The world is stepped at a fixed
// step; a bot decides the taps whenever the cannon can shoot.
//
//   PlayResult result = PlayLevel({.level = 3, .bot = "random", .seed = 7});
//   std::cout << ResultLine(result);   // level 3: won in 74.2 s, 41 shots
//
//   PlayLevels({.level = 1}, {.lastLevel = 10}, Print);   // levels 1 to 10 in one game
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/CellData.h"
#include "sim/core/Bots.h"

namespace Engine {
class World;
}

namespace Sim {

enum class Outcome { Won, Lost, Timeout };
// "won", "lost", "timeout".
std::string_view OutcomeName(Outcome outcome);

// The longest game time a level may be given before it is a timeout: a day.
inline constexpr float kMaxSecondsLimit = 86400;

struct PlayOptions {
    int level = 1; // the player's level is set to this before the (first) level starts
    // Instead of `level`: the level the save record holds, played once (from dataDir).
    bool continueSaved = false;
    std::string bot = "greedy";
    uint64_t seed = 1;                            // both of the game's random streams, and the bot's own
    std::optional<std::filesystem::path> dataDir; // a fresh temporary folder when empty
    float maxSeconds = 600; // of game time (above 0, at most kMaxSecondsLimit), then a timeout
    float step = 1.0f / 60;
    // Least game time between two taps of the greedy and random bots, as for a quick player;
    // also how long any bot looks at a result panel before it taps its button.
    float thinkSeconds = 0.25f;
    // The human's and the expert's own think time and aim (they keep their own time).
    BotSettings botSettings;
    // A replay of the run is written here when set (ReplayRecorder.h).
    std::optional<std::filesystem::path> recordPath;
    // The level table; the game's own when empty.
    std::optional<CellData> table;
    // A host that shows the game (the desktop's autoplay) hooks in here: `prepare` once the
    // world exists, before the scene is built; `afterFrame` after every frame, told whether
    // the run ends with it, and the run ends early when it returns false. Neither may feed
    // input or change the step.
    std::function<void(Engine::World&)> prepare;
    std::function<bool(bool runEnds)> afterFrame;
};

struct PlayResult {
    int level = 0;
    std::string bot;
    uint64_t seed = 0;
    Outcome result = Outcome::Timeout;
    double seconds = 0; // game time from the level's start (the scene's or its button's) to its end
    int frames = 0;
    int shots = 0; // balls fired
    int balls = 0; // balls of the level's order
    int maxCombo = 0;
    int propsMade = 0; // prop balls formed in the chain
    int chainPeak = 0; // most balls in the chain at once
    // The least distance between the chain's front and the end of the gutter.
    float closestToDoor = 0;
    double wallMs = 0;
};

// How a run of levels goes on from options.level, in one game: the player's level rises with
// each win as in the game, and a lost level is played again.
struct RunLimits {
    int lastLevel = 1; // the run ends once this level is won,
    int tries = 3;     // or once one level is lost this many times in a row,
    int maxLevels = 0; // or once this many levels have been played (0: no such end)
};

// Called with each level played, as soon as its result panel has opened (a timeout at once).
using LevelReport = std::function<void(const PlayResult&)>;

// A save record in dataDir whose level the run changes is first kept as a backup beside it
// (a warning names the file); when it cannot be kept the run is refused with InputError.
// Throws InputError for options it cannot run, InternalError when the game does not play
// (among others when the start tap does not start it, or a result panel does not open or
// its button does not play on). A timeout ends the run.
std::vector<PlayResult> PlayLevels(const PlayOptions& options, const RunLimits& limits,
                                   const LevelReport& report = {});
// One level: options.level alone, with one try.
PlayResult PlayLevel(const PlayOptions& options);

// "level 3: won in 74.2 s, 41 shots".
std::string ResultLine(const PlayResult& result);
nlohmann::json ToJson(const PlayResult& result);

} // namespace Sim
