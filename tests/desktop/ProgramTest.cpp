// The plinkaroo program itself: the same game as plinkaroo-sim, and one line with status 2
// when it cannot run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/RunProgram.h"
#include "sim/TempPath.h"
#include "sim/core/PlaySession.h"

namespace {

using SimTesting::ProgramRun;
using SimTesting::RunProgram;

std::string Game() {
    return std::string("'") + PLINKAROO_GAME + "'";
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

struct SameGameCase {
    int level;
    const char* bot;
    int seed;
    const char* window; // any size: the bot plays on the simulator's screen
};

// The desktop game adds drawing, sound and a window's clock, nothing else: a bot's level ends
// as it does in the simulator, to the frame and the shot.
TEST(ProgramTest, AutoplayPlaysTheSimulatorsGame) {
    const SameGameCase cases[] = {{1, "greedy", 2, "90x160"}, {2, "greedy", 1, "120x160"}};
    for (const SameGameCase& c : cases) {
        const std::string game = " --level " + std::to_string(c.level) + " --seed " + std::to_string(c.seed);
        const ProgramRun sim =
            RunProgram(std::string("'") + PLINKAROO_SIM + "' play --json --bot " + c.bot + game);
        ASSERT_EQ(sim.status, 0) << sim.err;
        const nlohmann::json result = nlohmann::json::parse(FirstLine(sim.out));
        Sim::PlayResult expected;
        expected.level = result["level"];
        expected.result = result["result"] == "won" ? Sim::Outcome::Won : Sim::Outcome::Lost;
        expected.seconds = result["seconds"];
        expected.shots = result["shots"];
        const int frames = result["frames"];
        ASSERT_NE(result["result"], "timeout");

        // Time for the result panel to open after the level's end.
        const ProgramRun desktop =
            RunProgram(Game() + " --fast --mute --autoplay " + c.bot + game + " --size " + c.window +
                       " --frames " + std::to_string(frames + 120));
        ASSERT_EQ(desktop.status, 0) << desktop.err;
        EXPECT_EQ(FirstLine(desktop.out), Sim::ResultLine(expected)) << "level " << c.level;
    }
}

// A game the desktop records is the simulator's game, and the desktop shows it again.
TEST(ProgramTest, ARecordedBotGameReplaysInBothHosts) {
    const std::filesystem::path replay = SimTesting::TempPath("desktop-game.jsonl");
    const std::string window = " --fast --mute --size 90x160";
    const ProgramRun recorded = RunProgram(
        Game() + window + " --autoplay expert --level 2 --seed 4 --record '" + replay.string() + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const ProgramRun checked =
        RunProgram(std::string("'") + PLINKAROO_SIM + "' replay '" + replay.string() + "'");
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    const ProgramRun watched = RunProgram(Game() + window + " --replay '" + replay.string() + "'");
    EXPECT_EQ(watched.status, 0) << watched.err;
    EXPECT_NE(watched.out.find("checks agree"), std::string::npos) << watched.out;
    std::filesystem::remove(replay);
}

TEST(ProgramTest, WithoutADisplayOneLineSaysSoAndHowToWatchABot) {
    const ProgramRun run = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Game());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("plinkaroo-sim play"), std::string::npos) << run.err;

    const ProgramRun bad = RunProgram(Game() + " --size 0x0");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1) << bad.err;
}

} // namespace
