// plinkaroo-soak: plays many levels in one process, one game after another, and prints the
// process's memory as it goes, so that a sanitizer build can show it stays flat.
//
//   plinkaroo-soak [LEVELS] [BOT] [TABLE]   (defaults: 1000 levels, the human bot if there is
//                                           one, the game's level table)
//
// Levels are played on through the result panels as in the game: a win goes on to the next
// level, a loss plays the level again. A timeout ends a game; the next one starts at the level
// the save holds. Prints one line at every hundredth level and a last one:
//   level 100 played (at level 23): peak RSS 61.2 MB, now 58.0 MB
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include "frame/JsonData.h"
#include "levels/CellData.h"
#include "sim/core/Bots.h"
#include "sim/core/PlaySession.h"
#include "sim/core/SimErrors.h"

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CurrentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::stoi(argv[1]) : 1000;
    std::string bot = argc > 2 ? argv[2] : "human";
    if (!Sim::MakeBot(bot, 1)) bot = "greedy";
    char folder[] = "/tmp/plinkaroo-soak-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;

    Sim::PlayOptions options;
    if (argc > 3) {
        CellDataFile::Result table = CellDataFile::ReadFile(argv[3]);
        if (!table.Ok()) {
            std::cerr << "plinkaroo-soak: " << table.error << "\n";
            return 2;
        }
        options.table = std::move(table.cellData);
    }
    options.bot = bot;
    options.dataDir = folder;
    int played = 0;
    int won = 0;
    int level = 1;
    const auto report = [&](const Sim::PlayResult& result) {
        ++played;
        if (result.result == Sim::Outcome::Won) ++won;
        level = result.level + (result.result == Sim::Outcome::Won ? 1 : 0);
        if (played % 100 == 0 || played == levels) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "level %d played (at level %d, %d won): peak RSS %.1f MB, now %.1f MB", played,
                          result.level, won, PeakMegabytes(), CurrentMegabytes());
            std::cout << line << std::endl;
        }
    };
    try {
        for (uint64_t game = 1; played < levels; ++game) {
            options.level = level;
            options.seed = game;
            Sim::PlayLevels(options,
                            {.lastLevel = Frame::kMaxLevel,
                             .tries = std::numeric_limits<int>::max(),
                             .maxLevels = levels - played},
                            report);
        }
    } catch (const std::exception& error) {
        std::cerr << "plinkaroo-soak: " << error.what() << "\n";
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::cout << "bot " << bot << ": " << played << " levels played, " << won << " won, up to level " << level
              << "\n";
    return 0;
}
