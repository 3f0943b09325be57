// plinkaroo-sim: the game with no window.
//
//   plinkaroo-sim play --level N [--bot greedy|random] [--seed S] [--data-dir DIR]
//                      [--max-seconds T] [--json]
//   plinkaroo-sim scenario FILE [--json]
//
// Exit status: 0 when the command ran, 2 for bad arguments or input (one message on the error
// stream), 1 when the game itself failed.
#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "sim/core/PlaySession.h"
#include "sim/core/ScenarioCommand.h"
#include "sim/core/SimErrors.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kFailure = 1;

int Play(const Sim::PlayOptions& options, bool json) {
    const Sim::PlayResult result = Sim::PlayLevel(options);
    std::cout << (json ? Sim::ToJson(result).dump() : Sim::ResultLine(result)) << "\n";
    return 0;
}

int Scenario(const std::filesystem::path& file, bool json) {
    const Scenarios::ChainScenarioResult result = Sim::RunScenario(Sim::ReadScenarioFile(file));
    std::cout << (json ? Scenarios::ToJson(result).dump() + "\n" : Sim::Describe(result));
    if (result.finished) return 0;
    std::cerr << "plinkaroo-sim: the shot's phase did not end\n";
    return kFailure;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plinkaroo without a window: plays levels with a bot and runs chain scenarios."};
    app.require_subcommand(1);

    Sim::PlayOptions play;
    std::string dataDir;
    bool json = false;
    CLI::App* playCommand = app.add_subcommand("play", "Play one level from its start with a bot.");
    playCommand->add_option("--level", play.level, "The player's level to play")
        ->required()
        ->check(CLI::PositiveNumber);
    playCommand->add_option("--bot", play.bot, "Who plays: greedy or random")
        ->check(CLI::IsMember({"greedy", "random"}))
        ->capture_default_str();
    playCommand->add_option("--seed", play.seed, "Seed of the game's random streams and the bot's")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    playCommand->add_option("--data-dir", dataDir,
                            "Folder for the player's data (default: a fresh temporary one)");
    playCommand->add_option("--max-seconds", play.maxSeconds, "Game time before the run is a timeout")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    playCommand->add_flag("--json", json, "Print the result as one JSON object");

    std::string scenarioFile;
    CLI::App* scenarioCommand =
        app.add_subcommand("scenario", "Run one shot into a chain laid out in a file.");
    scenarioCommand->add_option("file", scenarioFile, "The scenario file")->required();
    scenarioCommand->add_flag("--json", json, "Print the result as one JSON object");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "plinkaroo-sim: " << error.what() << "\n";
        return kBadInput;
    }

    try {
        if (!dataDir.empty()) play.dataDir = dataDir;
        if (*playCommand) return Play(play, json);
        return Scenario(scenarioFile, json);
    } catch (const Sim::InputError& error) {
        std::cerr << "plinkaroo-sim: " << error.what() << "\n";
        return kBadInput;
    } catch (const std::exception& error) {
        std::cerr << "plinkaroo-sim: internal failure: " << error.what() << "\n";
        return kFailure;
    }
}
