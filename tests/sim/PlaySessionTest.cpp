/*
 * Plays whole levels inside the test process, with a bot in the player's place, and checks the
 * results, the counts, the save and the errors. Options() gives the common settings; a test then
 * puts in a tiny table where the ending must be certain, or leaves the shipped one. PlayLevel
 * plays one level, while PlayLevels carries a game through several and reports each result as it
 * ends. The save lands in dataDir when that is set. The assets folder is shared by the whole
 * process, so a test that changes it has to set it back.
 */
#include "sim/core/PlaySession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/AssetsFolder.h"
#include "frame/JsonData.h"
#include "sim/core/SimErrors.h"

#include <unistd.h>

namespace {

using Sim::Outcome;
using Sim::PlayLevel;
using Sim::PlayOptions;

// A level table of one row with default tuning, no prop runs and these ball counts of 2, 4, 8, …
CellData OneRowTable(const std::vector<int>& counts) {
    CellData::Item row;
    row.startAmount = 3;
    row.initDistance = 1;
    // The pointers aim into the local row, so the counts must be written before push_back copies
    // it into the table.
    int32_t* columns[] = {&row.data_2,  &row.data_4,   &row.data_8,   &row.data_16, &row.data_32,
                          &row.data_64, &row.data_128, &row.data_256, &row.data_512};
    // Counts fill the columns from the 2s upwards: {6, 4, 2} means six 2s, four 4s and two 8s, 12
    // balls. A shorter list leaves the later columns as they are, and entries after the ninth are
    // ignored.
    for (size_t i = 0; i < counts.size() && i < std::size(columns); ++i)
        *columns[i] = counts[i];
    row.forezenChance = row.fireChance = row.lightingChance = row.arrayChance = row.bombChance = 0;
    CellData table;
    table.m_Items.push_back(row);
    return table;
}

// Twelve balls of small values: a level the greedy bot clears.
CellData SmallTable() {
    return OneRowTable({6, 4, 2});
}

// Ninety balls of nine values that roll in fast, whether a shot is in flight or not: a level
// the bots lose.
CellData RushingTable() {
    CellData table = OneRowTable({10, 10, 10, 10, 10, 10, 10, 10, 10});
    CellData::Item& row = table.m_Items[0];
    // The same number as all the balls of the row, nine values of ten each.
    row.startAmount = 90;
    row.startSpeed = row.travelSpeed = 4;
    return table;
}

// The save record a run left in its data folder.
nlohmann::json SavedRecord(const std::filesystem::path& folder) {
    // A file that is missing or is not JSON gives a discarded value instead of an exception, so a
    // test can check for it. Read it only after the run has ended.
    std::ifstream record(folder / "Plinkaroo.pref");
    return nlohmann::json::parse(record, nullptr, false);
}

nlohmann::json SavedRecordAt(const std::filesystem::path& file) {
    std::ifstream record(file);
    return nlohmann::json::parse(record, nullptr, false);
}

PlayOptions Options(int level, const char* bot) {
    PlayOptions options;
    options.level = level;
    options.bot = bot;
    // A fixed seed makes every run of a test the same game, so the expected results hold each
    // time.
    options.seed = 1;
    return options;
}

TEST(PlayLevelTest, TheGreedyBotWinsASmallLevelThroughTaps) {
    PlayOptions options = Options(1, "greedy");
    options.table = SmallTable();
    const Sim::PlayResult result = PlayLevel(options);
    EXPECT_EQ(result.result, Outcome::Won) << Sim::ResultLine(result);
    EXPECT_EQ(result.balls, 12);
    EXPECT_GT(result.shots, 0);
    EXPECT_GE(result.maxCombo, 1);
    // The game runs at 60 frames a second of game time. The product is rounded because seconds is
    // a fraction and may fall just short of a whole frame; cutting it off would then lose one.
    EXPECT_EQ(result.frames, static_cast<int>(std::lround(result.seconds * 60)));
}

TEST(PlayLevelTest, TheRandomBotLosesALevelThatRushesIn) {
    PlayOptions options = Options(1, "random");
    options.table = RushingTable();
    const Sim::PlayResult result = PlayLevel(options);
    EXPECT_EQ(result.result, Outcome::Lost) << Sim::ResultLine(result);
    EXPECT_GT(result.shots, 0);
}

// Every bot through the same taps: the players win a small level, none survives a rush.
TEST(PlayLevelTest, EachBotPlaysATinyTableToItsKindOfResult) {
    // The random bot is tried only against the rush: its shots promise no win on the small table,
    // while a loss here is certain for every bot.
    const struct {
        const char* bot;
        CellData table;
        Outcome expected;
    } cases[] = {
        {"human", SmallTable(), Outcome::Won},     {"expert", SmallTable(), Outcome::Won},
        {"human", RushingTable(), Outcome::Lost},  {"expert", RushingTable(), Outcome::Lost},
        {"random", RushingTable(), Outcome::Lost},
    };
    for (const auto& c : cases) {
        PlayOptions options = Options(1, c.bot);
        options.table = c.table;
        const Sim::PlayResult result = PlayLevel(options);
        EXPECT_EQ(result.result, c.expected) << c.bot << ": " << Sim::ResultLine(result);
        EXPECT_GT(result.shots, 0) << c.bot;
        EXPECT_GT(result.chainPeak, 0) << c.bot;
        if (c.expected == Outcome::Lost) {
            // A level is lost when the chain gets to the door, so the smallest distance must have
            // come down to zero or below.
            EXPECT_LE(result.closestToDoor, 0.0f) << c.bot;
        }
    }
}

// The human's think time is game time before each shot: thinking longer makes fewer shots in
// the same time, and the game's own draws (the level's balls) stay the same.
TEST(PlayLevelTest, TheHumansThinkTimeSpacesItsShots) {
    PlayOptions options = Options(1, "human");
    options.table = OneRowTable({10, 10, 10});
    options.maxSeconds = 20;
    options.botSettings.thinkSeconds = 0.3f;
    const Sim::PlayResult quick = PlayLevel(options);
    options.botSettings.thinkSeconds = 1.5f;
    const Sim::PlayResult slow = PlayLevel(options);
    // Thinking alone limits 20 seconds to about 66 shots at 0.3 s and 13 at 1.5 s. Other waits and
    // an early end bring the first number down, so the test asks only for a clear lead.
    EXPECT_GT(quick.shots, slow.shots + 3);
    EXPECT_EQ(quick.balls, slow.balls);
}

TEST(PlayLevelTest, ARunOutOfTimeIsATimeout) {
    PlayOptions options = Options(1, "greedy");
    options.maxSeconds = 5;
    const Sim::PlayResult result = PlayLevel(options);
    EXPECT_EQ(result.result, Outcome::Timeout);
    // 5 seconds at 60 frames each. Running out of time is a result like the others and throws
    // nothing.
    EXPECT_EQ(result.frames, 300);
    EXPECT_EQ(Sim::ResultLine(result).rfind("level 1: timed out after 5.0 s, ", 0), 0u)
        << Sim::ResultLine(result);
}

TEST(PlayLevelTest, TheSameSeedPlaysTheSameGame) {
    PlayOptions options = Options(1, "random");
    options.table = SmallTable();
    options.maxSeconds = 40;
    const Sim::PlayResult first = PlayLevel(options);
    // Played in the same process right after the first, so this also shows that nothing the first
    // game left behind, such as a raised level, changes the next. The real time taken is not
    // compared, as it differs from run to run.
    const Sim::PlayResult second = PlayLevel(options);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.maxCombo, second.maxCombo);
    EXPECT_EQ(first.result, second.result);
}

// The shipped table: each of the first ten levels ends, won or lost, with seed 1.
TEST(PlayLevelTest, TheFirstTenLevelsFinishWithSeedOne) {
    for (int level = 1; level <= 10; ++level) {
        const Sim::PlayResult result = PlayLevel(Options(level, "greedy"));
        EXPECT_NE(result.result, Outcome::Timeout) << Sim::ResultLine(result);
        EXPECT_GT(result.balls, 0) << level;
    }
}

TEST(PlayLevelTest, AGivenDataFolderKeepsTheSave) {
    // mkdtemp writes the name it chose over the six X's, so it needs a buffer it may change; after
    // the call the string holds the path of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "plinkaroo-simtest-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // This inner folder does not exist yet, so the run has to make it.
    const std::filesystem::path folder = std::filesystem::path(pattern) / "save";
    PlayOptions options = Options(2, "greedy");
    options.table = SmallTable();
    options.dataDir = folder;
    ASSERT_EQ(PlayLevel(options).result, Outcome::Won);

    // The win raised the level that was set before the start.
    const nlohmann::json save = SavedRecord(folder);
    ASSERT_FALSE(save.is_discarded());
    EXPECT_EQ(save["PlayerData"]["level"], 3);
    std::filesystem::remove_all(pattern);
}

TEST(PlayLevelTest, OptionsItCannotRunAreInputErrors) {
    // Each set of options differs from a playable one in a single field, so the error can come
    // only from that field.
    PlayOptions badLevel = Options(0, "greedy");
    EXPECT_THROW(PlayLevel(badLevel), Sim::InputError);
    PlayOptions badBot = Options(1, "clever");
    EXPECT_THROW(PlayLevel(badBot), Sim::InputError);
    PlayOptions badTime = Options(1, "greedy");
    badTime.maxSeconds = 0;
    EXPECT_THROW(PlayLevel(badTime), Sim::InputError);
    PlayOptions badFolder = Options(1, "greedy");
    badFolder.dataDir = "/proc/plinkaroo-cannot-be-made";
    EXPECT_THROW(PlayLevel(badFolder), Sim::InputError);

    PlayOptions tooHigh = Options(Frame::kMaxLevel + 1, "greedy");
    EXPECT_THROW(PlayLevel(tooHigh), Sim::InputError);
    PlayOptions tooLong = Options(1, "greedy");
    // At 60 frames a second this would be 6e11 frames, and an int ends near 2.1e9.
    tooLong.maxSeconds = 1e10f; // as many frames would overflow the count
    EXPECT_THROW(PlayLevel(tooLong), Sim::InputError);

    // The first run would end at level 2 before it starts at level 3; the second allows no try at
    // all.
    EXPECT_THROW(Sim::PlayLevels(Options(3, "greedy"), {.lastLevel = 2}), Sim::InputError);
    EXPECT_THROW(Sim::PlayLevels(Options(1, "greedy"), {.lastLevel = 2, .tries = 0}), Sim::InputError);
}

// A broken layout or animation file among the shipped files is a broken build: the run fails
// and names the file, instead of playing on into a result.
TEST(PlayLevelTest, ABrokenShippedFileIsAnInternalFailure) {
    // The process id keeps test programs that run at the same time out of each other's copy.
    const std::filesystem::path assets = std::filesystem::temp_directory_path() /
                                         ("plinkaroo-assets-" + std::to_string(static_cast<long>(getpid())));
    // The layouts are, in order: JSON cut short; a path without its canon, door and floor; a
    // coordinate of 1e300, far beyond a float's 3.4e38; and four equal points, a path with no
    // length. The last two cases break animation files, one by cutting it short and one by giving
    // a number for its states.
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"Levels/Gutter1.json", "{\"path\": ["},
        {"Levels/Gutter1.json", R"({"path": [[0, 0, 0], [1, 0, 0], [2, 0, 0], [3, 0, 0]]})"},
        {"Levels/Gutter1.json",
         R"({"path": [[1e300, 0, 0], [1, 0, 0], [2, 0, 0], [3, 0, 0]], "canon": {"position": [0, 0, 0],
            "angles": [0, 0, 0]}, "door": {"position": [3, 0, 0], "angles": [0, 0, 0]},
            "floor": {"width": 8, "depth": 12}})"},
        {"Levels/Gutter1.json",
         R"({"path": [[1, 0, 1], [1, 0, 1], [1, 0, 1], [1, 0, 1]], "canon": {"position": [0, 0, 0],
            "angles": [0, 0, 0]}, "door": {"position": [1, 0, 1], "angles": [0, 0, 0]},
            "floor": {"width": 8, "depth": 12}})"},
        {"Animations/Frog.json", "{\"states\": ["},
        {"Animations/Panel.json", R"({"states": 3})"},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.text);
        std::filesystem::remove_all(assets);
        // A full new copy for each case, so the file broken before is whole again and only one is
        // at fault.
        std::filesystem::copy(PLINKAROO_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        std::ofstream(assets / broken.file) << broken.text;
        Frame::SetAssetsFolder(assets);
        try {
            PlayLevel(Options(1, "greedy"));
            // Reached only when nothing was thrown. An InputError would not be caught below and
            // would fail the test too: a broken shipped file must not be blamed on the user's
            // input.
            ADD_FAILURE() << "the level was played";
        } catch (const Sim::InternalError& error) {
            const std::string name = std::filesystem::path(broken.file).filename().string();
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
        // Set back after the catch as well, or the tests that follow would look for their files in
        // the copy that is about to be removed.
        Frame::SetAssetsFolder({});
    }
    std::filesystem::remove_all(assets);
}

// Runs of levels in one game, through the result panels, keeping the save in a folder of
// their own.
class PlayLevelsTest : public testing::Test {
protected:
    // A new folder for each test, so no test finds the save of another.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "plinkaroo-simtest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Plays from level 1 with the greedy bot; `reported` gets what the report was told.
    std::vector<Sim::PlayResult> Run(CellData table, Sim::RunLimits limits) {
        PlayOptions options = Options(1, "greedy");
        options.table = std::move(table);
        options.dataDir = folder;
        // The callback adds to the list and never clears it, so a second Run in one test would
        // append to the lines of the first.
        return Sim::PlayLevels(options, limits, [this](const Sim::PlayResult& result) {
            reported.push_back(Sim::ResultLine(result));
        });
    }

    // Turns results into text, so that they can be compared with what was reported and printed
    // when a check fails.
    static std::vector<std::string> Lines(const std::vector<Sim::PlayResult>& results) {
        std::vector<std::string> lines;
        for (const Sim::PlayResult& result : results)
            lines.push_back(Sim::ResultLine(result));
        return lines;
    }

    std::filesystem::path folder;
    std::vector<std::string> reported;
};

TEST_F(PlayLevelsTest, EachWinRaisesTheLevelAndItsPanelsButtonPlaysTheNext) {
    CellData table = SmallTable();
    // Three equal rows, one for each level played, so that each deals the same 12 balls.
    table.m_Items.resize(3, table.m_Items[0]); // past its last row a level deals more balls
    const std::vector<Sim::PlayResult> results = Run(table, {.lastLevel = 3});
    ASSERT_EQ(results.size(), 3u);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(Sim::ResultLine(results[i]));
        EXPECT_EQ(results[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(results[i].result, Outcome::Won);
        EXPECT_EQ(results[i].balls, 12) << "each level is dealt from its start";
        EXPECT_GT(results[i].shots, 0);
    }
    EXPECT_EQ(reported, Lines(results)) << "each level is told as it ends";
    // The last win raises the level too, from 3 to 4, although the run ends there.
    EXPECT_EQ(SavedRecord(folder)["PlayerData"]["level"], 4);
}

TEST_F(PlayLevelsTest, ALostLevelIsPlayedAgainUntilItIsLostTriesTimesInARow) {
    CellData table = SmallTable();
    table.m_Items.push_back(RushingTable().m_Items[0]);
    // Level 1 takes the small row and is won; level 2 takes the rushing row and is lost twice,
    // which uses up both tries. That makes 3 results, and the levels up to 5 are not reached.
    const std::vector<Sim::PlayResult> results = Run(table, {.lastLevel = 5, .tries = 2});
    ASSERT_EQ(results.size(), 3u) << testing::PrintToString(Lines(results));
    EXPECT_EQ(Lines(results)[0].rfind("level 1: won", 0), 0u) << Lines(results)[0];
    for (size_t i = 1; i < results.size(); ++i) {
        SCOPED_TRACE(Sim::ResultLine(results[i]));
        EXPECT_EQ(results[i].level, 2);
        EXPECT_EQ(results[i].result, Outcome::Lost);
        EXPECT_GT(results[i].shots, 0) << "played again from its start";
        EXPECT_EQ(results[i].balls, 90);
    }
    const nlohmann::json save = SavedRecord(folder);
    // A loss leaves the level where it was, so the save still holds 2.
    EXPECT_EQ(save["PlayerData"]["level"], 2);
    EXPECT_EQ(save["PlayerData"]["lose"], 2) << "each loss counted once, as its panel opened";
}

// A run that sets another level first keeps the save it finds as a backup, and --continue
// plays on from the level the save holds.
TEST_F(PlayLevelsTest, ARunKeepsTheSaveItChangesAndCanContinueFromIt) {
    // Written before the run, which starts at level 1 and so has to change the 7. The gold shows
    // whether the rest of the save comes through.
    std::ofstream(folder / "Plinkaroo.pref") << R"({"PlayerData": {"level": 7, "gold": 777}})";
    const std::vector<Sim::PlayResult> first = Run(SmallTable(), {.lastLevel = 1});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].level, 1);
    std::vector<std::filesystem::path> backups;
    // The backup is found by its extension, so its full name is not fixed by this test.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".bak") backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(SavedRecordAt(backups[0])["PlayerData"]["level"], 7);
    EXPECT_EQ(SavedRecord(folder)["PlayerData"]["gold"], 777);

    // Level 1 was won: the save now holds level 2, which --continue plays.
    PlayOptions options = Options(1, "greedy");
    options.table = SmallTable();
    options.dataDir = folder;
    // Options still says level 1, but the level in the save takes its place. With the default
    // limits the run plays that one level and stops.
    options.continueSaved = true;
    const std::vector<Sim::PlayResult> next = Sim::PlayLevels(options, {});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].level, 2);
    EXPECT_EQ(SavedRecord(folder)["PlayerData"]["level"], 3);
}

TEST_F(PlayLevelsTest, ATimeoutEndsTheRun) {
    PlayOptions options = Options(1, "greedy");
    options.maxSeconds = 5;
    options.dataDir = folder;
    // Two more levels were allowed and tries were left, yet a timeout is neither played again nor
    // followed by the next level.
    const std::vector<Sim::PlayResult> results = Sim::PlayLevels(options, {.lastLevel = 3});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, Outcome::Timeout);
}

TEST(ResultLineTest, SaysHowTheLevelEnded) {
    Sim::PlayResult result;
    result.level = 3;
    result.result = Outcome::Won;
    // Shown with one decimal, so 74.21 becomes 74.2. A count of 1 below must read as shot, not
    // shots.
    result.seconds = 74.21;
    result.shots = 41;
    EXPECT_EQ(Sim::ResultLine(result), "level 3: won in 74.2 s, 41 shots");
    result.result = Outcome::Lost;
    result.shots = 1;
    EXPECT_EQ(Sim::ResultLine(result), "level 3: lost in 74.2 s, 1 shot");

    const nlohmann::json json = Sim::ToJson(result);
    for (const char* key :
         {"level", "result", "seconds", "frames", "shots", "balls", "max_combo", "props_made", "wall_ms"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["result"], "lost");
}

} // namespace
