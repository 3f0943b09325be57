/*
 * Checks the statistics drawn from bot games and the measurements kept in docs/balance. Summarise
 * is first tried on a few hand-made games whose quartiles can be worked out by hand. The other
 * tests read games.csv: one replays a slice of its games and compares the rows as text, the other
 * parses its rows back into results and expects their summary to equal levels.csv. A change to how
 * games play, how they are summed up or how the tables are written can therefore fail here until
 * the tables are made again.
 */
#include "sim/core/BalanceCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "sim/core/GamePool.h"

namespace {

namespace fs = std::filesystem;

// Sets just the fields the summary test needs; seed, combo and props keep their defaults.
Sim::PlayResult Game(int level, const char* bot, Sim::Outcome result, double seconds, int shots) {
    Sim::PlayResult game;
    game.level = level;
    game.bot = bot;
    game.result = result;
    game.seconds = seconds;
    game.shots = shots;
    return game;
}

TEST(SummariseTest, GroupsByLevelAndBotWithQuartilesBetweenRanks) {
    using Sim::Outcome;
    const std::vector<Sim::PlayResult> games{
        Game(1, "human", Outcome::Won, 40, 10), Game(1, "human", Outcome::Lost, 10, 4),
        Game(1, "human", Outcome::Won, 60, 20), Game(1, "human", Outcome::Timeout, 600, 90),
        Game(1, "expert", Outcome::Won, 30, 8), Game(2, "human", Outcome::Lost, 20, 5),
    };
    const std::vector<Sim::LevelSummary> levels = Sim::Summarise(games);
    ASSERT_EQ(levels.size(), 3u);
    const Sim::LevelSummary& human = levels[0];
    EXPECT_EQ(human.level, 1);
    EXPECT_EQ(human.bot, "human");
    EXPECT_EQ(human.games, 4);
    EXPECT_EQ(human.wins, 2);
    EXPECT_DOUBLE_EQ(human.winPercent, 50);
    // Quartiles are interpolated between sorted ranks 0 to 3: Q1 is at rank 0.75, 10 + 0.75 * 30 =
    // 32.5, and Q3 at rank 2.25, 60 + 0.25 * 540 = 195.
    EXPECT_DOUBLE_EQ(human.secondsQ1, 32.5); // 10 40 60 600
    EXPECT_DOUBLE_EQ(human.secondsMedian, 50);
    EXPECT_DOUBLE_EQ(human.secondsQ3, 195);
    // Counts the won games alone, 40 and 60, while the median above also takes in the loss and the
    // timeout.
    EXPECT_DOUBLE_EQ(human.wonSecondsMedian, 50);
    EXPECT_DOUBLE_EQ(human.shotsMedian, 15);
    EXPECT_EQ(levels[1].bot, "expert");
    EXPECT_DOUBLE_EQ(levels[1].winPercent, 100);
    EXPECT_EQ(levels[2].level, 2);
    EXPECT_DOUBLE_EQ(levels[2].wonSecondsMedian, 0); // nothing won
}

// The committed measurement of the shipped table (docs/balance): its games come out the same
// when played again, whether in one worker or several, and its levels.csv is what they sum to.
// The whole run is the command in docs/balance/README.md; this plays a slice of it.
struct CsvRows {
    std::string header;
    std::vector<std::string> rows;
};

// A file that can't be opened gives an empty header and no rows rather than an error, so callers
// have to check.
CsvRows ReadCsv(const fs::path& file) {
    CsvRows csv;
    std::ifstream in(file);
    std::getline(in, csv.header);
    for (std::string line; std::getline(in, line);)
        csv.rows.push_back(line);
    return csv;
}

const fs::path kBalanceDir = fs::path(PLINKAROO_SCENARIOS_DIR) / ".." / ".." / "docs" / "balance";

TEST(CommittedBalanceTest, ASliceOfTheGamesPlaysTheSameInWorkers) {
    const CsvRows committed = ReadCsv(kBalanceDir / "games.csv");
    ASSERT_FALSE(committed.rows.empty());
    std::map<std::string, std::string> byGame; // "level,bot,seed" -> row
    for (const std::string& row : committed.rows) {
        // Finds the third comma, which ends the key: "1,human,2,won" gives "1,human,2". The search
        // starts at index 1, which is fine because a row begins with a level and not a comma.
        size_t comma = 0;
        for (int field = 0; field < 3; ++field)
            comma = row.find(',', comma + 1);
        byGame[row.substr(0, comma)] = row;
    }
    std::vector<Sim::PlayOptions> games;
    // Random's games on the first levels last long: its rows come from a later level.
    const std::pair<int, const char*> slice[] = {{1, "human"},  {1, "expert"},  {10, "human"}, {10, "expert"},
                                                 {42, "human"}, {42, "expert"}, {42, "random"}};
    for (const auto& [level, bot] : slice)
        for (int seed : {1, 2}) {
            Sim::PlayOptions game;
            game.level = level;
            game.bot = bot;
            game.seed = static_cast<uint64_t>(seed);
            games.push_back(game);
        }
    // Three workers share the games, but the rows must come back in the order asked, since the
    // loop below reads one line per game.
    const std::vector<Sim::PlayResult> played = Sim::PlayGames(games, 3);
    const std::string text = Sim::GamesCsv(played);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, committed.header);
    for (const Sim::PlayOptions& game : games) {
        std::getline(lines, line);
        const std::string key = std::to_string(game.level) + "," + game.bot + "," + std::to_string(game.seed);
        // Stops here on an unknown key, as byGame[key] would otherwise insert an empty row and
        // compare against that.
        ASSERT_TRUE(byGame.count(key)) << key;
        EXPECT_EQ(line, byGame[key]);
    }
}

// Fields of a games.csv row, back into a result.
Sim::PlayResult ParseGame(const std::string& row) {
    std::vector<std::string> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    Sim::PlayResult game;
    game.level = std::stoi(fields.at(0));
    game.bot = fields.at(1);
    game.seed = std::stoull(fields.at(2));
    // Any word other than won or lost is read as a timeout. The checked at(3) runs first, so the
    // plain index after it is in range.
    game.result = fields.at(3) == "won" ? Sim::Outcome::Won
                  : fields[3] == "lost" ? Sim::Outcome::Lost
                                        : Sim::Outcome::Timeout;
    // Back to the frame count and to the very seconds the run measured from it.
    const double step = Sim::PlayOptions().step;
    // The text may hold fewer digits than the run had. With a step of 1/60, say, 0.33 is 19.8
    // steps, rounds to 20 and becomes 0.3333 again, so medians and quartiles come out as they did
    // from the run.
    game.seconds = std::round(std::stod(fields.at(4)) / step) * step;
    game.shots = std::stoi(fields.at(5));
    game.maxCombo = std::stoi(fields.at(6));
    game.propsMade = std::stoi(fields.at(7));
    return game;
}

TEST(CommittedBalanceTest, TheLevelsTableSumsUpTheGames) {
    std::vector<Sim::PlayResult> games;
    // Binding to the member rows keeps the whole returned CsvRows alive until the loop ends.
    for (const std::string& row : ReadCsv(kBalanceDir / "games.csv").rows)
        games.push_back(ParseGame(row));
    std::stringstream committed;
    committed << std::ifstream(kBalanceDir / "levels.csv").rdbuf();
    // Compares the whole text, so row order and number format count as well as the values.
    EXPECT_EQ(Sim::LevelsCsv(Sim::Summarise(games)), committed.str());
}

} // namespace
