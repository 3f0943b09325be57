// plinkaroo-sim: the game with no window.
//
//   plinkaroo-sim play --level N | --levels A-B | --continue [--tries N]
//                      [--bot greedy|random|human|expert] [--seed S] [--think SECONDS]
//                      [--aim-error DEGREES] [--data-dir DIR] [--max-seconds T] [--json]
//                      [--record FILE]
//   plinkaroo-sim replay FILE
//   plinkaroo-sim order --level N [--seed S] [--json]
//   plinkaroo-sim balance --out DIR [--levels A-B] [--games N] [--bots human,expert,random]
//                         [--jobs J] [--table FILE] [--max-seconds T]
//   plinkaroo-sim scenario FILE [--json]
//
// Exit status: 0 when the command ran, 2 for bad arguments or input (one message on the error
// stream), 1 when the game itself failed.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frame/JsonData.h"
#include "sim/core/BalanceCommand.h"
#include "sim/core/LevelRange.h"
#include "sim/core/OrderCommand.h"
#include "sim/core/PlaySession.h"
#include "sim/core/ReplayCommand.h"
#include "sim/core/ScenarioCommand.h"
#include "sim/core/SimErrors.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kFailure = 1;

// One line per level played, printed as soon as it is known.
int Play(const Sim::PlayOptions& options, const Sim::RunLimits& limits, bool json) {
    Sim::PlayLevels(options, limits, [json](const Sim::PlayResult& result) {
        std::cout << (json ? Sim::ToJson(result).dump() : Sim::ResultLine(result)) << std::endl;
    });
    return 0;
}

// The result is printed even when the phase did not end; the message on the error stream and the
// failure status then mark it as incomplete.
int Scenario(const std::filesystem::path& file, bool json) {
    const Scenarios::ChainScenarioResult result = Sim::RunScenario(Sim::ReadScenarioFile(file));
    std::cout << (json ? Scenarios::ToJson(result).dump() + "\n" : Sim::Describe(result));
    if (result.finished) return 0;
    std::cerr << "plinkaroo-sim: the shot's phase did not end\n";
    return kFailure;
}

// The whole of `text` as a seed: digits only, within 64 bits.
uint64_t ReadSeed(const std::string& text) {
    uint64_t seed = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no sign for an unsigned value and skips no spaces, so "-1" and " 7" fail.
    // "12x" stops before the end of the text, and 18446744073709551616 is reported as out of
    // range.
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || error != std::errc() || stop != end)
        throw Sim::InputError("--seed must be a whole number from 0 to " +
                              std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" +
                              text.substr(0, 40) + (text.size() > 40 ? "...'" : "'"));
    return seed;
}

// A number from `least` to `most`, `least` itself left out when `aboveLeast`; the message says
// the range in a few words rather than every digit of the largest double.
CLI::Validator Between(double least, double most, bool aboveLeast = false) {
    // The lambda captures by value, so it carries its own copy of this array and can run after
    // Between has returned.
    char range[64];
    std::snprintf(range, sizeof range, "%s %g, at most %g", aboveLeast ? "above" : "at least", least, most);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // strtod reads as far as it can. If end has not moved there was no number, and
            // anything left after the number is refused too, as in "5s". A NaN fails the
            // comparisons. Between(0, 60) lets 0 and 60 pass; with aboveLeast set, 0 is refused.
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            const bool fits = end != text.c_str() && *end == '\0' &&
                              (aboveLeast ? value > least : value >= least) && value <= most;
            // CLI11 takes an empty string as acceptance and any other text as the error to report.
            return fits ? std::string()
                        : "must be " + std::string(range) + ", not '" + text.substr(0, 40) + "'";
        },
        range);
}

// The command word, when it is missing or not one of `commands`: one line naming it.
std::optional<std::string> CommandProblem(int argc, char** argv,
                                          std::initializer_list<std::string_view> commands) {
    const std::string list =
        "the commands are play, replay, order, balance and scenario (see plinkaroo-sim --help)";
    // Must come before argv[1] is made into a string_view, since without arguments there is no
    // word to read.
    if (argc < 2) return "no command given; " + list;
    const std::string_view word = argv[1];
    if (word.starts_with("-")) return std::nullopt; // an option such as --help
    for (std::string_view command : commands)
        if (word == command) return std::nullopt;
    return "unknown command '" + std::string(word) + "'; " + list;
}

} // namespace

// Declares the commands and their options, checks the command word, parses, then runs the one
// command given. The options are bound by reference to the locals declared here, so those must
// outlive app.parse and hold the user's values only after it. An option that is not given leaves
// its local at the default.
int main(int argc, char** argv) {
    CLI::App app{"Plinkaroo without a window: plays levels with a bot and runs chain scenarios."};
    // Exactly one command is accepted, so the three that share the json flag cannot set it for one
    // another.
    app.require_subcommand(1);

    const CLI::Range oneOrMore(1, std::numeric_limits<int>::max());
    const CLI::Range levelRange(1, Frame::kMaxLevel);
    Sim::PlayOptions play;
    Sim::RunLimits limits;
    std::string levels;
    std::string dataDir;
    bool json = false;
    CLI::App* playCommand =
        app.add_subcommand("play", "Play one level, or levels one after another, with a bot.");
    CLI::Option* levelOption =
        playCommand->add_option("--level", play.level, "The player's level to play")->check(levelRange);
    CLI::Option* levelsOption =
        playCommand
            ->add_option("--levels", levels,
                         "Levels A-B, played in one game through the result panels until B is won")
            ->excludes(levelOption);
    // Tied to --levels because the runs with --level or --continue assign limits as a whole
    // further down, which would overwrite the value.
    playCommand
        ->add_option("--tries", limits.tries, "With --levels: losses of one level in a row that end the run")
        ->check(oneOrMore)
        ->needs(levelsOption)
        ->capture_default_str();
    playCommand->add_option("--bot", play.bot, "Who plays: greedy, random, human or expert")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(Sim::kBotNames), std::end(Sim::kBotNames))))
        ->capture_default_str();
    // Optional, so that a missing --think can be told from --think 0. Where the value goes depends
    // on the bot, which is settled only once parsing is done.
    std::optional<float> think;
    playCommand
        ->add_option("--think", think,
                     "Seconds of thought before a tap: the mean for human and expert, the least "
                     "time between taps for greedy and random")
        ->check(Between(0, 60));
    playCommand
        ->add_option("--aim-error", play.botSettings.aimErrorDegrees,
                     "Spread of the aim in degrees (human: 2, expert: 0)")
        ->check(Between(0, 180));
    // Held as text so that ReadSeed can judge it after parsing and answer with the range in its
    // own message.
    std::string seed = std::to_string(play.seed);
    playCommand->add_option("--seed", seed, "Seed of the game's random streams and the bot's (0 or more)")
        ->capture_default_str();
    CLI::Option* continueOption =
        playCommand
            ->add_flag("--continue", play.continueSaved,
                       "Play the level the save in --data-dir holds, as the game would next")
            ->excludes(levelOption)
            ->excludes(levelsOption);
    CLI::Option* dataDirOption = playCommand->add_option(
        "--data-dir", dataDir,
        "Folder for the player's data (default: a fresh temporary one); a save there whose level the run "
        "changes is first kept beside it as a backup");
    // Without --data-dir the folder is a fresh temporary one, which holds no save to continue
    // from.
    continueOption->needs(dataDirOption);
    playCommand->add_option("--max-seconds", play.maxSeconds, "Game time of one level before it is a timeout")
        ->check(Between(0, Sim::kMaxSecondsLimit, true))
        ->capture_default_str();
    playCommand->add_flag("--json", json, "Print each result as one JSON object");
    std::string recordFile;
    playCommand->add_option("--record", recordFile, "Write a replay of the run to this file");

    std::string replayFile;
    CLI::App* replayCommand =
        app.add_subcommand("replay", "Play a recorded game again and check that it goes the same.");
    replayCommand->add_option("file", replayFile, "The replay file")->required();

    int orderLevel = 1;
    CLI::App* orderCommand = app.add_subcommand(
        "order", "Show the ball order and prop runs a level deals, as the loader builds them.");
    orderCommand->add_option("--level", orderLevel, "The player's level")->required()->check(levelRange);
    std::string orderSeedText = "1";
    orderCommand->add_option("--seed", orderSeedText, "Seed of the game's random streams")
        ->capture_default_str();
    orderCommand->add_flag("--json", json, "Print one JSON object");

    Sim::BalanceOptions balance;
    // The range and the list of bots stay text until the command runs, when ParseLevelRange and
    // SplitList take them apart.
    std::string balanceLevels = "1-30";
    std::string balanceBots = "human,expert,random";
    std::string balanceTable;
    CLI::App* balanceCommand = app.add_subcommand(
        "balance",
        "Play levels with bots and seeds 1..N on all cores; write games.csv, levels.csv and curve.png.");
    balanceCommand->add_option("--levels", balanceLevels, "Levels A-B")->capture_default_str();
    balanceCommand->add_option("--games", balance.games, "Games per level and bot (seeds 1..N)")
        ->check(oneOrMore)
        ->capture_default_str();
    balanceCommand->add_option("--bots", balanceBots, "Bots, comma-separated")->capture_default_str();
    balanceCommand->add_option("--jobs", balance.jobs, "Worker processes (default: one per core)")
        ->check(oneOrMore);
    balanceCommand->add_option("--out", balance.out, "Folder for the results")->required();
    balanceCommand->add_option("--table", balanceTable, "A level table file to play instead of the game's");
    balanceCommand
        ->add_option("--max-seconds", balance.maxSeconds, "Game time of one level before it is a timeout")
        ->check(Between(0, Sim::kMaxSecondsLimit, true))
        ->capture_default_str();

    std::string scenarioFile;
    CLI::App* scenarioCommand =
        app.add_subcommand("scenario", "Run one shot into a chain laid out in a file.");
    scenarioCommand->add_option("file", scenarioFile, "The scenario file")->required();
    scenarioCommand->add_flag("--json", json, "Print the result as one JSON object");

    // Runs before app.parse so that a missing or mistyped command gets one line naming it. A
    // command added above must be added to this list too, or it is refused here, and the message
    // in CommandProblem spells the commands out as well.
    if (const std::optional<std::string> problem =
            CommandProblem(argc, argv, {"play", "replay", "order", "balance", "scenario"})) {
        std::cerr << "plinkaroo-sim: " << *problem << "\n";
        return kBadInput;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // CallForHelp derives from ParseError, so its handler has to stand first. app.exit prints
        // the help and returns success.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        // Printing the message directly keeps the output to one line and the status to 2, where
        // app.exit would return CLI11's own code.
        std::cerr << "plinkaroo-sim: " << error.what() << "\n";
        return kBadInput;
    }

    try {
        // A subcommand converts to true when it was given on the command line.
        if (*replayCommand) return Sim::RunReplayCommand(replayFile, std::cout, std::cerr);
        if (*orderCommand) {
            const Sim::LevelOrder order = Sim::ReadLevelOrder(orderLevel, ReadSeed(orderSeedText));
            std::cout << (json ? Sim::ToJson(order).dump() + "\n" : Sim::Describe(order));
            return 0;
        }
        if (*balanceCommand) {
            const Sim::LevelRange range = Sim::ParseLevelRange(balanceLevels);
            balance.firstLevel = range.first;
            balance.lastLevel = range.last;
            balance.bots = Sim::SplitList(balanceBots);
            // Assigned only when a table was named, so that tableFile otherwise keeps its default.
            if (!balanceTable.empty()) balance.tableFile = balanceTable;
            return Sim::RunBalance(balance, std::cout, std::cerr);
        }
        // An empty string counts as not given, and the play option then keeps its default.
        if (!dataDir.empty()) play.dataDir = dataDir;
        if (!recordFile.empty()) play.recordPath = recordFile;
        if (think) {
            // The same number has two meanings. For a bot that takes its own time it is the mean
            // length of its thinking and belongs to the bot's settings; for the others it is the
            // least time between taps and belongs to the play options.
            if (Sim::TakesItsOwnTime(play.bot))
                play.botSettings.thinkSeconds = think;
            else
                play.thinkSeconds = *think;
        }
        if (*playCommand) {
            play.seed = ReadSeed(seed);
            // --level, --levels and --continue exclude one another, so at most one of these
            // branches has its option set. With none of them the run ends as bad input.
            if (play.continueSaved) {
                limits = {play.level, 1};
            } else if (*levelsOption) {
                // For --levels 3-7 play starts at level 3 and lastLevel becomes 7, while
                // limits.tries keeps what the command line gave.
                const Sim::LevelRange range = Sim::ParseLevelRange(levels);
                play.level = range.first;
                limits.lastLevel = range.last;
            } else if (*levelOption) {
                limits = {play.level, 1};
            } else {
                throw Sim::InputError("play needs --level N, --levels A-B or --continue");
            }
            return Play(play, limits, json);
        }
        // Only the scenario command is left at this point, since parsing lets no run through
        // without a command and the other four have returned.
        return Scenario(scenarioFile, json);
    } catch (const Sim::InputError& error) {
        // This handler must stand before the one for std::exception, from which InputError also
        // derives. ReplayFileError is an InputError and gives status 2 as well, while
        // InternalError falls through to the handler below.
        std::cerr << "plinkaroo-sim: " << error.what() << "\n";
        return kBadInput;
    } catch (const std::exception& error) {
        std::cerr << "plinkaroo-sim: internal failure: " << error.what() << "\n";
        return kFailure;
    }
}
