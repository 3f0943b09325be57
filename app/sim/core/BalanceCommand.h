#pragma once
// plinkaroo-sim balance: plays every level of a range with every bot and seeds 1..N, in worker
// processes on all cores (GamePool.h), and writes what it measured:
//
//   DIR/games.csv   a row a game: level, bot, seed, result, seconds, shots, max combo, props,
//                   chain peak, closest the front came to the door
//   DIR/levels.csv  a row per level and bot: win %, quartiles of seconds (all games and won
//                   games), medians of shots, combo and props
//   DIR/curve.png   win % and median length of won games by level, a line per bot (gnuplot)
//
// and prints the per-level table. Rows are ordered by level, bot (as given) and seed, so the
// same arguments give the same files.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/core/PlaySession.h"

namespace Sim {

struct BalanceOptions {
    int firstLevel = 1;
    int lastLevel = 1;
    int games = 50; // seeds 1 … games
    std::vector<std::string> bots{"human", "expert", "random"};
    int jobs = 0; // 0: one per core
    std::filesystem::path out;
    std::optional<std::filesystem::path> tableFile; // the game's own table when empty
    float maxSeconds = 600;
};

struct LevelSummary {
    int level = 0;
    std::string bot;
    int games = 0;
    int wins = 0;
    double winPercent = 0;
    double secondsQ1 = 0, secondsMedian = 0, secondsQ3 = 0; // all games
    double wonSecondsMedian = 0;                            // won games; 0 when none was won
    double shotsMedian = 0, comboMedian = 0, propsMedian = 0;
};

// Per level and bot, in the order of `results`.
std::vector<LevelSummary> Summarise(const std::vector<PlayResult>& results);

// The two files' texts, header line first.
std::string GamesCsv(const std::vector<PlayResult>& results);
std::string LevelsCsv(const std::vector<LevelSummary>& levels);

// Throws InputError for bad options or an unreadable table, InternalError when games fail.
int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err);

} // namespace Sim
