/*
 * Records one short game to a temporary file and checks that replaying it gives the same game,
 * that an altered tap is noticed, and that damaged text is refused. The game is played once for
 * the whole ReplayTest suite, so its tests treat the file as read-only: they load it with Lines,
 * edit the copy in memory, and feed it back through Joined and ReadText. A second suite plays the
 * replays stored in the source tree, with one generated test per file.
 */
#include "sim/core/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/TempPath.h"
#include "sim/core/PlaySession.h"
#include "sim/core/ReplayPlayer.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Puts back the newline that getline removed, after the last line too.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The name passed here is the prefix that the refusal messages are expected to start with.
Sim::Replay ReadText(const std::string& text) {
    std::istringstream in(text);
    return Sim::ReadReplay(in, "game.jsonl");
}

// One recorded game, shared by the tests: level 2 with the human bot until it ends.
class ReplayTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the cost of playing a game is paid once.
    // The fixed seed and the time limit keep the recording repeatable and short.
    static void SetUpTestSuite() {
        file = SimTesting::TempPath("replay.jsonl");
        Sim::PlayOptions options;
        options.level = 2;
        options.bot = "human";
        options.seed = 4;
        options.maxSeconds = 40;
        options.recordPath = file;
        result = new Sim::PlayResult(Sim::PlayLevel(options));
    }
    static void TearDownTestSuite() {
        fs::remove(file);
        delete result;
    }

    static fs::path file;
    static Sim::PlayResult* result;
};

fs::path ReplayTest::file;
Sim::PlayResult* ReplayTest::result = nullptr;

TEST_F(ReplayTest, ARecordedGamePlaysTheSameAgain) {
    const Sim::Replay replay = Sim::ReadReplay(file);
    EXPECT_EQ(replay.header.level, 2);
    EXPECT_EQ(replay.header.seed, 4u);
    EXPECT_EQ(replay.header.build, Sim::BuildId());
    EXPECT_EQ(replay.header.save["PlayerData"]["level"], 2);
    EXPECT_EQ(replay.result, Sim::OutcomeName(result->result));
    // Integer division: if checks came every 60 frames, a game ending at frame 130 would have two.
    EXPECT_EQ(replay.checks.size(), static_cast<size_t>(replay.end.frame / Sim::kCheckEvery));
    EXPECT_FALSE(replay.inputs.empty());
    const Sim::ReplayVerdict verdict = Sim::PlayReplay(replay);
    // gtest evaluates the streamed message only when the expectation fails, so difference is
    // dereferenced only when it is set.
    EXPECT_FALSE(verdict.difference) << verdict.difference->frame << ": " << verdict.difference->what;
    EXPECT_EQ(verdict.frames, replay.end.frame);
    // The player makes one comparison more than there are check records, because the end of the
    // game is compared too.
    EXPECT_EQ(verdict.checks, static_cast<int>(replay.checks.size()) + 1);
}

TEST_F(ReplayTest, AChangedTapShowsAtTheFirstCheckAfterIt) {
    std::vector<std::string> lines = Lines(file);
    // The third shot lands somewhere else.
    int downs = 0, changedFrame = 0;
    for (std::string& line : lines) {
        nlohmann::json record = nlohmann::json::parse(line);
        // The count goes up for finger_down records alone, since the first condition
        // short-circuits for the others, and the loop goes on until the fourth one.
        if (record.value("input", "") != "finger_down" || ++downs != 4) continue;
        record["x"] = record["x"].get<float>() + 150;
        changedFrame = record["frame"];
        line = record.dump();
        break;
    }
    // Zero means the recording had too few taps to change, and the rest of the test would then
    // compare an unaltered game.
    ASSERT_GT(changedFrame, 0);
    const Sim::Replay replay = ReadText(Joined(lines));
    const Sim::ReplayVerdict verdict = Sim::PlayReplay(replay);
    ASSERT_TRUE(verdict.difference);
    EXPECT_GE(verdict.difference->frame, changedFrame);
    // Differences surface at a comparison, not at the altered frame itself, so the reported frame
    // is a multiple of kCheckEvery or the last frame.
    EXPECT_EQ(verdict.difference->frame % Sim::kCheckEvery == 0 ||
                  verdict.difference->frame == replay.end.frame,
              true);
    EXPECT_FALSE(verdict.difference->what.empty());
}

TEST_F(ReplayTest, AFileThatIsNotAReplayIsRefusedWithOneLine) {
    const std::vector<std::string> lines = Lines(file);
    ASSERT_GT(lines.size(), 4u);
    const std::string whole = Joined(lines);
    // The end record is the last line, so dropping it leaves a file whose remaining lines are all
    // well formed.
    std::vector<std::string> noEnd(lines.begin(), lines.end() - 1);
    nlohmann::json header = nlohmann::json::parse(lines[0]);
    nlohmann::json newer = header;
    newer["version"] = Sim::kReplayVersion + 1;
    nlohmann::json badInput = nlohmann::json::parse(lines[1]);
    badInput["frame"] = "soon";
    std::vector<std::string> withBadInput = lines;
    withBadInput[1] = badInput.dump();
    std::vector<std::string> withNewer = lines;
    withNewer[0] = newer.dump();
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "empty file"},
        {whole.substr(0, whole.size() / 2), "line "},            // cut in the middle of a line
        {Joined(noEnd), "no end record: the file is truncated"}, // cut between lines
        {Joined(withNewer), "version " + std::to_string(Sim::kReplayVersion + 1)},
        {Joined(withBadInput), "line 2: bad field 'frame'"},
        {"{\"frame\":1}\n", "the first line is not a replay's"},
    };
    for (const Case& c : cases) {
        try {
            ReadText(c.text);
            ADD_FAILURE() << "read: " << c.message;
        } catch (const Sim::ReplayFileError& error) {
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // check.
            EXPECT_EQ(what.rfind("game.jsonl: not a replay: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

// The replays kept with the tests: any change in how the game plays shows here. After a
// deliberate change, record them again with tools/record-replays.
class CommittedReplayTest : public ::testing::TestWithParam<std::string> {};

const fs::path kReplaysDir = fs::path(PLINKAROO_SCENARIOS_DIR) / ".." / "replays";

std::vector<std::string> CommittedReplays() {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code, a folder that cannot be opened gives an empty list instead of an
    // exception while gtest is still registering tests. AreThere then reports the shortage.
    for (const fs::directory_entry& entry : fs::directory_iterator(kReplaysDir, error))
        if (entry.path().extension() == ".jsonl") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the test order the same between runs.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(CommittedReplayTest, PlaysTheSame) {
    const Sim::Replay replay = Sim::ReadReplay(kReplaysDir / (GetParam() + ".jsonl"));
    const Sim::ReplayVerdict verdict = Sim::PlayReplay(replay);
    EXPECT_FALSE(verdict.difference) << "frame " << verdict.difference->frame << ": "
                                     << verdict.difference->what;
    EXPECT_EQ(verdict.frames, replay.end.frame);
}

// Without this, an empty folder would leave PlaysTheSame with no cases and nothing compared.
TEST(CommittedReplaysTest, AreThere) {
    EXPECT_GE(CommittedReplays().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Replays, CommittedReplayTest, ::testing::ValuesIn(CommittedReplays()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name, so "level-2" becomes "level_2". Two files whose names differ
                             // only in punctuation would clash. The cast matters because isalnum
                             // is undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
