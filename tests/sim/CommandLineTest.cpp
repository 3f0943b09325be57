// The plinkaroo-sim program itself: its exit status, its output and its one-line errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/RunProgram.h"
#include "sim/TempPath.h"

namespace {

using SimRun = SimTesting::ProgramRun;

// The program's path is quoted here, but the arguments go in as they stand, so that one string can
// hold several words. A caller has to put its own quotes round a path, as Scenario and the tests
// with temporary files do.
SimRun RunSim(const std::string& arguments) {
    return SimTesting::RunProgram(std::string("'") + PLINKAROO_SIM + "' " + arguments);
}

// Gives the path already quoted, ready to be joined to the other words of RunSim's argument
// string.
std::string Scenario(const char* name) {
    return std::string("'") + PLINKAROO_SCENARIOS_DIR + "/" + name + "'";
}

TEST(CommandLineTest, BadArgumentsExitWithTwoAndOneMessage) {
    // No folder or file can be made under /proc, even by root. /tmp does exist: as a scenario it
    // is a folder in place of a file, and after --out or --data-dir it leaves the other words as
    // the fault. 18446744073709551616 is 2^64, one more than 64 bits can hold, and 1e400 is beyond
    // the range of a double.
    const char* cases[] = {
        "",
        "fly",
        "play",
        "play --level 0",
        "play --level x",
        "play --level 1 --bot clever",
        "play --level 1 --seed -3",
        "play --level 1 --max-seconds 0",
        "play --level 1 --data-dir /proc/plinkaroo-cannot-be-made",
        "play --level 1 --levels 1-2",
        "play --levels 3-2",
        "play --levels 0-2",
        "play --levels 1to2",
        "play --levels 1-2 --tries 0",
        "play --level 1 --tries 2",
        "scenario",
        "scenario /nonexistent/scenario.json",
        "scenario /tmp",
        "play --level 100001",
        "play --levels 1-100001",
        "play --level 1 --max-seconds 1e10",
        "play --level 1 --seed 18446744073709551616",
        "play --level 1 --seed 1e400",
        "play --continue",
        "play --continue --level 2 --data-dir /tmp",
        "play --level 1 --think -1",
        "play --level 1 --aim-error x",
        "play --level 1 --record /proc/plinkaroo-cannot-be-written",
        "replay",
        "replay /nonexistent/game.jsonl",
        "order",
        "order --level 0",
        "balance --levels 1-2",
        "balance --levels 1-2 --bots clever --out /tmp",
        "balance --levels 2-1 --out /tmp",
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        const SimRun run = RunSim(arguments);
        EXPECT_EQ(run.status, 2);
        // With position 0, rfind tries only the very start of the text, so this asks for a prefix
        // and does not accept the same words further on.
        EXPECT_EQ(run.err.rfind("plinkaroo-sim: ", 0), 0u) << run.err;
        // One line end in all: a second message would raise the count, and a message without its
        // line end would leave it at 0.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The messages stay short and point the way: no number of hundreds of digits, and a missing or
// unknown command is named with a pointer to --help.
TEST(CommandLineTest, MessagesNameTheWordAndStayShort) {
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"", "no command given"},
        {"fly", "unknown command 'fly'"},
        {"play --level 1 --max-seconds -1", "--max-seconds: must be above 0, at most 86400"},
        {"play --level 1 --seed 99999999999999999999999", "--seed must be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const SimRun run = RunSim(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_LT(run.err.size(), 160u) << run.err;
    }
    EXPECT_NE(RunSim("fly").err.find("--help"), std::string::npos);
}

// A data folder the user may not reach is bad input (root reaches every folder, so the run
// gives up root first).
TEST(CommandLineTest, AnUnreachableDataFolderIsBadInput) {
    const std::filesystem::path locked = SimTesting::TempPath("locked");
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string command = asUser + "'" + PLINKAROO_SIM + "' play --level 1 --data-dir '" +
                                (locked / "save").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
    // 512. WEXITSTATUS takes the code out, but its answer counts only after a normal exit, so that
    // is asked first.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::filesystem::remove_all(locked);
}

TEST(CommandLineTest, ABadScenarioFieldIsNamed) {
    const std::filesystem::path file = SimTesting::TempPath("bad-scenario.json");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the program opens it. The chain has two balls, so a touch of 5 points at none of them.
    std::ofstream(file) << R"({"chain": [2, 4], "shot": {"value": 2, "touch": 5}})";
    const SimRun run = RunSim("scenario '" + file.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("'shot.touch'"), std::string::npos) << run.err;
    std::filesystem::remove(file);
}

TEST(CommandLineTest, PlayPrintsTheResultLineOrOneJsonObject) {
    SimRun run = RunSim("play --level 1 --seed 1");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("level 1: ", 0), 0u) << run.out;

    run = RunSim("play --level 2 --bot random --seed 4 --max-seconds 20 --json");
    EXPECT_EQ(run.status, 0) << run.err;
    // With exceptions off, text that is not JSON gives a discarded value, which is no object; the
    // ASSERT then stops the test and shows the output.
    const nlohmann::json result = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(result.is_object()) << run.out;
    EXPECT_EQ(result["level"], 2);
    EXPECT_TRUE(result["result"] == "won" || result["result"] == "lost" || result["result"] == "timeout");
    for (const char* key : {"seconds", "frames", "shots", "balls", "max_combo", "props_made", "wall_ms"})
        EXPECT_TRUE(result[key].is_number()) << key;
}

// The shipped levels in one game: a won level is followed by the next, a lost one is played
// again, and the run ends with level 10 won or with one level lost three times in a row.
TEST(CommandLineTest, PlayingLevelsOneToTenFinishesThroughThePanels) {
    const SimRun run = RunSim("play --levels 1-10 --seed 1 --json");
    ASSERT_EQ(run.status, 0) << run.err;
    // Each level is one JSON object on a line of its own, so the output as a whole is not one JSON
    // text and has to be parsed line by line.
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> results;
    for (std::string line; std::getline(lines, line);) {
        results.push_back(nlohmann::json::parse(line, nullptr, false));
        ASSERT_TRUE(results.back().is_object()) << line;
    }
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front()["level"], 1);
    int lossesInARow = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const nlohmann::json& result = results[i];
        SCOPED_TRACE(result.dump());
        ASSERT_TRUE(result["result"] == "won" || result["result"] == "lost");
        lossesInARow = result["result"] == "lost" ? lossesInARow + 1 : 0;
        EXPECT_LT(lossesInARow, 4);
        if (i + 1 < results.size()) {
            // For level 2 lost and then won: the loss leaves the count at 1, adds 0 and asks for
            // level 2 again; the win sets the count to 0, adds 1 and asks for level 3.
            EXPECT_EQ(results[i + 1]["level"], result["level"].get<int>() + (lossesInARow == 0 ? 1 : 0));
        }
    }
    const nlohmann::json& last = results.back();
    // After the loop the count belongs to the last result, so 3 means the run stopped on a streak
    // of losses; a streak broken by a win is already back at 0.
    EXPECT_TRUE((last["level"] == 10 && last["result"] == "won") || lossesInARow == 3) << run.out;
}

TEST(CommandLineTest, ScenarioPrintsItsOutcome) {
    const SimRun run = RunSim("scenario " + Scenario("eat-both-sides.json") + " --json");
    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json result = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(result.is_object()) << run.out;
    // The eating ends at 16 because neither neighbour, 4 or 2, is equal to it.
    EXPECT_EQ(result["chain"], nlohmann::json::parse("[4, 16, 2]"));
    EXPECT_EQ(result["praise"], nullptr);

    const SimRun text = RunSim("scenario " + Scenario("eat-both-sides.json"));
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("chain:     4 16 2"), std::string::npos) << text.out;
}

// Record, replay: 0 when the game goes the same, 1 naming the frame when it does not, 2 for
// a file cut short.
TEST(CommandLineTest, ReplayExitsWithWhatItFound) {
    const std::filesystem::path file = SimTesting::TempPath("cli-replay.jsonl");
    SimRun run =
        RunSim("play --level 1 --bot expert --seed 2 --max-seconds 30 --record '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunSim("replay '" + file.string() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("checks over"), std::string::npos) << run.out;

    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string whole = text.str();
    const size_t seed = whole.find("\"seed\":2");
    ASSERT_NE(seed, std::string::npos);
    // The text that was found is 8 characters long, so seed + 8 is the first one after it. Only
    // the digit changes: the file stays well formed, but what it recorded belongs to the game of
    // seed 2, while the replay now starts from seed 3.
    std::ofstream(file) << whole.substr(0, seed) + "\"seed\":3" + whole.substr(seed + 8);
    run = RunSim("replay '" + file.string() + "'");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(": frame "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" differs: "), std::string::npos) << run.err;

    // Cut from the text as first recorded, with seed 2, so the lost last 30 bytes are the only
    // fault. That is bad input, status 2, and not a game that went another way, status 1.
    std::ofstream(file) << whole.substr(0, whole.size() - 30);
    run = RunSim("replay '" + file.string() + "'");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    std::filesystem::remove(file);
}

TEST(CommandLineTest, OrderPrintsTheLevelsBalls) {
    const SimRun run = RunSim("order --level 6 --seed 5 --json");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json order = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(order.is_object()) << run.out;
    EXPECT_EQ(order["level"], 6);
    EXPECT_EQ(order["layout"], 6);
    EXPECT_EQ(order["balls"], order["order"].size());
    // A second process must print the same bytes: the order follows from the level and the seed,
    // and nothing that changes between runs, such as a time, may get into this output.
    EXPECT_EQ(RunSim("order --level 6 --seed 5 --json").out, run.out);
}

TEST(CommandLineTest, BalanceWritesItsTablesAndCurve) {
    const std::filesystem::path out = SimTesting::TempPath("balance");
    const SimRun run =
        RunSim("balance --levels 1-2 --games 2 --bots expert,human --jobs 2 --max-seconds 60 --out '" +
               out.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("win %"), std::string::npos) << run.out;
    std::stringstream games;
    games << std::ifstream(out / "games.csv").rdbuf();
    const std::string text = games.str();
    EXPECT_EQ(
        text.rfind("level,bot,seed,result,seconds,shots,max_combo,props,chain_peak,closest_to_door\n", 0),
        0u);
    // The heading and one row for each game: 2 levels by 2 bots by 2 games make 8 rows, so 9 line
    // ends in all.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 2 * 2 * 2);
    // The newline in front ties the match to the start of a row. The two games of a bot take the
    // seeds 1 and 2. With two jobs at work, the rows are looked for anywhere in the text, so their
    // order is not fixed here.
    EXPECT_NE(text.find("\n1,expert,1,"), std::string::npos);
    EXPECT_NE(text.find("\n2,human,2,"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out / "levels.csv"));
    // file_size throws when the file is not there, so a missing curve fails the test just as an
    // empty one does.
    EXPECT_GT(std::filesystem::file_size(out / "curve.png"), 0u);
    std::filesystem::remove_all(out);
}

TEST(CommandLineTest, HelpIsNoError) {
    const SimRun run = RunSim("--help");
    // Help that was asked for is a result: it ends with 0 and goes to the output, which bad
    // arguments leave empty.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("play"), std::string::npos);
}

} // namespace
