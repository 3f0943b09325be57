/*
 * Tests the reading of the level table from JSON text, from a file and through the game's own
 * load, and then the numbers in the shipped table. The reading tests feed small texts to the full
 * reader and check defaults, field mapping and error messages; one test runs the quick reader
 * beside the full one and demands equal tables. The loading test points the global assets folder
 * at a temporary one, so it has to put the setting back before it ends. The last group loads the
 * shipped table afresh for each test and holds its rows to the rules of numbering, difficulty and
 * props.
 */
#include "levels/CellData.h"

#include "frame/AssetsFolder.h"
#include "levels/PropGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Widens mixed int32_t and float fields to double so they fit one list. Both types convert to
// double without loss, so the values can still be compared exactly.
template <class... Number> std::vector<double> Values(Number... numbers) {
    return {static_cast<double>(numbers)...};
}

TEST(CellDataTest, MissingFieldsKeepTheirDefaults) {
    // The first row is empty and the second sets a single key. The checks below read the second
    // row, which shows that giving one field does not disturb the defaults of its neighbours.
    const CellDataFile::Result result =
        CellDataFile::ReadText(R"({"m_Items": [{}, {"data_4": 6}]})", "t.json");
    // A failed read leaves no rows, so the test has to stop here, before anything indexes into
    // them.
    ASSERT_TRUE(result.Ok()) << result.error;
    const CellData& table = result.cellData;
    ASSERT_EQ(table.m_Items.size(), 2u);
    EXPECT_EQ(table.startFrozenLevel, 1);
    EXPECT_EQ(table.startBombLevel, 1);
    EXPECT_EQ(table.forezenNo, 4);
    EXPECT_EQ(table.bombNo, 4);
    EXPECT_FLOAT_EQ(table.backTime3, 0.75f);
    EXPECT_FLOAT_EQ(table.movebackSpeed6, 3.2f);
    const CellData::Item& row = table.m_Items[1];
    EXPECT_EQ(row.data_4, 6);
    EXPECT_EQ(row.data_2, 0);
    EXPECT_FLOAT_EQ(row.startSpeed, 2.0f);
    EXPECT_FLOAT_EQ(row.startperiod, 0.3f);
    EXPECT_FLOAT_EQ(row.jumpSpeed, 1.5f);
    EXPECT_EQ(row.forezenChance, 100);
    EXPECT_EQ(row.bombChance, 100);
    EXPECT_EQ(row.forezenChance3, 75);
    EXPECT_EQ(row.bombChance3, 75);
}

// A key wired to the wrong member shows up as a wrong number under that key's name. The key lists
// here and the member lists further down must keep the same order, and a new field needs an entry
// in both.
TEST(CellDataTest, EveryKeyFillsItsOwnField) {
    // Keys in declaration order; the file gives key i the value i + 2 (2 keeps run lengths valid).
    const std::vector<std::string> tableKeys = {
        "startFrozenLevel", "startFireLevel", "startLightLevel", "startArrayLevel", "startBombLevel",
        "forezenNo",        "fireNo",         "lightingNo",      "arrayNo",         "bombNo",
        "backTime2",        "backTime3",      "backTime4",       "backTime5",       "backTime6",
        "movebackSpeed2",   "movebackSpeed3", "movebackSpeed4",  "movebackSpeed5",  "movebackSpeed6"};
    // Numbering starts again at 2 for the row's keys, so data_2 at index 7 gets 9 and data_512 at
    // index 15 gets 17. The nine ball counts add up to 117, well under the ceiling of 1000 balls
    // that the reader enforces.
    const std::vector<std::string> itemKeys = {
        "levNo",          "startAmount",   "startSpeed",      "startperiod",    "totalAmount", "initDistance",
        "period",         "data_2",        "data_4",          "data_8",         "data_16",     "data_32",
        "data_64",        "data_128",      "data_256",        "data_512",       "travelSpeed", "flySpeed",
        "disperseSpeed",  "resetSpeed",    "idleTime",        "jumpTime",       "jumpSpeed",   "forzenTime",
        "bombNum",        "forezenChance", "fireChance",      "lightingChance", "arrayChance", "bombChance",
        "forezenChance3", "fireChance3",   "lightingChance3", "arrayChance3",   "bombChance3"};
    // Writes the members without the surrounding braces, so that the table's own fields can be
    // followed by "m_Items" inside the same object.
    const auto object = [](const std::vector<std::string>& keys) {
        std::string text;
        for (size_t i = 0; i < keys.size(); ++i)
            text += (i ? ", \"" : "\"") + keys[i] + "\": " + std::to_string(i + 2);
        return text;
    };
    const std::string text = "{" + object(tableKeys) + ", \"m_Items\": [{" + object(itemKeys) + "}]}";
    const CellDataFile::Result result = CellDataFile::ReadText(text, "t.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    const CellData& t = result.cellData;
    const CellData::Item& r = t.m_Items.at(0);
    const std::vector<double> shared =
        Values(t.startFrozenLevel, t.startFireLevel, t.startLightLevel, t.startArrayLevel, t.startBombLevel,
               t.forezenNo, t.fireNo, t.lightingNo, t.arrayNo, t.bombNo, t.backTime2, t.backTime3,
               t.backTime4, t.backTime5, t.backTime6, t.movebackSpeed2, t.movebackSpeed3, t.movebackSpeed4,
               t.movebackSpeed5, t.movebackSpeed6);
    const std::vector<double> row = Values(
        r.levNo, r.startAmount, r.startSpeed, r.startperiod, r.totalAmount, r.initDistance, r.period,
        r.data_2, r.data_4, r.data_8, r.data_16, r.data_32, r.data_64, r.data_128, r.data_256, r.data_512,
        r.travelSpeed, r.flySpeed, r.disperseSpeed, r.resetSpeed, r.idleTime, r.jumpTime, r.jumpSpeed,
        r.forzenTime, r.bombNum, r.forezenChance, r.fireChance, r.lightingChance, r.arrayChance, r.bombChance,
        r.forezenChance3, r.fireChance3, r.lightingChance3, r.arrayChance3, r.bombChance3);
    // The pairs hold pointers, so the lists are not copied. The size check must stay fatal: with a
    // member left out of one list, the loop below would read past its end.
    for (const auto& [read, keys] : {std::pair{&shared, &tableKeys}, std::pair{&row, &itemKeys}}) {
        ASSERT_EQ(read->size(), keys->size());
        // Exact comparison is fine even for the float fields, because small whole numbers are
        // represented exactly.
        for (size_t i = 0; i < keys->size(); ++i)
            EXPECT_EQ((*read)[i], static_cast<double>(i + 2)) << (*keys)[i];
    }
}

TEST(CellDataTest, ABadFileGivesOneErrorNamingTheFileAndTheField) {
    const struct {
        // The text is an owning string because the last case is put together at run time. The
        // error is only the part of the message that tells this case from the others.
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"m_Items": [)", "the file is not JSON"},
        {"[]", "the file does not hold an object"},
        {"{}", R"("m_Items" is missing or not a list)"},
        {R"({"m_Items": {}})", R"("m_Items" is missing or not a list)"},
        {R"({"m_Items": []})", R"("m_Items" has no rows)"},
        {R"({"m_Items": [{}, 3]})", R"("m_Items[1]" is not an object)"},
        {R"({"m_Items": [{}, {"data_8": "many"}]})", R"("m_Items[1].data_8" is not a whole number)"},
        {R"({"m_Items": [{"startAmount": 2.5}]})", R"("m_Items[0].startAmount" is not a whole number)"},
        {R"({"m_Items": [{"idleTime": true}]})", R"("m_Items[0].idleTime" is not a number)"},
        {R"({"m_Items": [{"levNo": 3000000000}]})", R"("m_Items[0].levNo" is out of range)"},
        {R"({"m_Items": [{"data_2": -1}]})", R"("m_Items[0].data_2" is below 0)"},
        {R"({"m_Items": [{"jumpTime": -0.1}]})", R"("m_Items[0].jumpTime" is below 0)"},
        {R"({"m_Items": [{"frozenChance": 50}]})", R"("m_Items[0].frozenChance" is not a field)"},
        {R"({"forezenNo": 1, "m_Items": [{}]})", R"("forezenNo" is below 2)"},
        {R"({"backTime2": "long", "m_Items": [{}]})", R"("backTime2" is not a number)"},
        // Counts that would exhaust memory stay within the ceiling of balls in a level.
        {R"({"m_Items": [{"data_2": 2147483647}]})", R"("m_Items[0].data_2" is above 1000)"},
        {R"({"m_Items": [{"startAmount": 5000}]})", R"("m_Items[0].startAmount" is above 1000)"},
        {R"({"m_Items": [{}, {"data_2": 600, "data_512": 600}]})", R"("m_Items[1]" deals 1200 balls)"},
        {R"({"bombNo": 2147483647, "m_Items": [{}]})", R"("bombNo" is above 1000)"},
        {"{\"m_Items\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"},
    };
    for (const auto& c : cases) {
        const CellDataFile::Result result = CellDataFile::ReadText(c.text, "Levels/Broken.json");
        EXPECT_FALSE(result.Ok()) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file's name.
        EXPECT_EQ(result.error.rfind("Level table Levels/Broken.json: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // No half-read table may come out of a failure, even when the rows before the bad one were
        // fine, as in the case whose second row is the number 3.
        EXPECT_TRUE(result.cellData.m_Items.empty()) << c.text;
    }
    // A file that cannot be opened goes through the same error path, with the system's own reason
    // at the end of the message.
    const CellDataFile::Result missing = CellDataFile::ReadFile("/nowhere/CellData.json");
    EXPECT_EQ(missing.error,
              "Level table /nowhere/CellData.json: the file cannot be read: No such file or directory");
}

// Whatever text the quick reader takes, the full reader reads to the same table; and the
// quick one takes the shipped table and the plain forms of its numbers.
TEST(CellDataTest, TheQuickReaderReadsExactlyWhatTheFullReaderReads) {
    std::ifstream file(Frame::AssetsFolder() / "Levels" / "CellData.json");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string shipped((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> texts = {shipped,
                                      "",
                                      "{}",
                                      "[]",
                                      "{\"m_Items\": []}",
                                      "{\"m_Items\": {}}",
                                      "{\"m_Items\": [{}]}",
                                      "\xEF\xBB\xBF{\"m_Items\": [{}]}",
                                      "{\"m_Items\": [{}]} x",
                                      "{\"m_Items\": [{}],}",
                                      "{\"m_Items\": [{},]}",
                                      "{\"m_Items\": [{}], \"m_Items\": [{}]}",
                                      "{\"m_Items\": [[]]}",
                                      " \t\r\n{ \"m_Items\" : [ { } ] } \n"};
    // One field of each kind in a row of its own, and one of the table's.
    const auto row = [](const std::string& whole, const std::string& fraction, const std::string& table) {
        // The second row makes a reader carry on after the varied numbers, so stopping too early
        // inside the first row would show up as a difference.
        return "{\"forezenNo\": " + table + ", \"m_Items\": [{\"data_2\": " + whole +
               ", \"startSpeed\": " + fraction + "}, {\"levNo\": 2}]}";
    };
    // Mixes plain whole numbers with limits, signs, fractions, leading zeros and wrong types. The
    // test does not say which of them the quick reader must take, only that it may not disagree
    // with the full one.
    for (const char* whole : {"7", "0", "-0", "1000", "1001", "-1", "7.0", "7e0", "07", "+7", "1234567890",
                              "-123456789", "\"7\"", "true", "null", "[7]", "7 7"})
        texts.push_back(row(whole, "6.0", "4"));
    // Covers the edges of float: 1e39 is above its largest value, 1e-310 is far below its
    // smallest, and the 21-digit number does not fit a 64-bit integer. Forms such as ".5", "5."
    // and "00.5" are not valid JSON numbers.
    for (const char* fraction : {"6",
                                 "-0",
                                 "-0.0",
                                 "0.0",
                                 "6.25",
                                 "0.1",
                                 "1E2",
                                 "6.0e+0",
                                 "1e-310",
                                 "1e39",
                                 "3.4028235e38",
                                 "-0.5",
                                 ".5",
                                 "5.",
                                 "-",
                                 "1e",
                                 "1e+",
                                 "00.5",
                                 "123456789012345678901",
                                 "0.30000000000000000000000001"})
        texts.push_back(row("7", fraction, "4"));
    for (const char* table : {"2", "1", "1000", "1001", "4.0"})
        texts.push_back(row("7", "6.0", table));
    // Each count is within the limit by itself, but together they make 1001.
    texts.push_back(R"({"forezenNo": 4, "m_Items": [{"data_2": 600, "data_4": 401}]})"); // over the ceiling
    // With a repeated key a reader can keep the first value or the last, or refuse the text. If
    // the quick reader takes it, both must settle on the same one.
    texts.push_back(R"({"forezenNo": 4, "m_Items": [{"data_2": 7, "data_2": 8}]})");
    // The raw string leaves the escape for JSON to decode, where it becomes an underscore and the
    // key reads data_2.
    texts.push_back(R"({"forezenNo": 4, "m_Items": [{"data\u005f2": 7}]})");
    texts.push_back(R"({"forezenNo": 4, "m_Items": [{"data_3": 7}]})");
    texts.push_back(R"({"forezenNo": 4, "m_Items": [{"data_2": 7}], "extra": 1})");

    // Counts the texts that were really compared, since a quick reader that refused everything
    // would otherwise pass the loop.
    int taken = 0;
    for (const std::string& text : texts) {
        // Names the text in any failure message, cut to 200 characters because the shipped table
        // is long.
        SCOPED_TRACE(text.substr(0, 200));
        const std::optional<CellData> quick = CellDataFile::ReadPlainText(text);
        const CellDataFile::Result full = CellDataFile::ReadText(text, "t.json");
        // Refusing a text is allowed and proves nothing either way, so there is nothing to
        // compare.
        if (!quick) continue;
        ++taken;
        // Taking a text that the full reader rejects would let a bad table through without its
        // error message.
        ASSERT_TRUE(full.Ok()) << full.error;
        EXPECT_TRUE(*quick == full.cellData);
        // Negative zero equals zero under ==, so the comparison above cannot notice a lost minus
        // sign. The sign bit is therefore checked separately.
        for (size_t i = 0; i < quick->m_Items.size(); ++i)
            EXPECT_EQ(std::signbit(quick->m_Items[i].startSpeed),
                      std::signbit(full.cellData.m_Items[i].startSpeed));
    }
    EXPECT_TRUE(CellDataFile::ReadPlainText(shipped).has_value());
    // These two must be taken, not just agreed on: signed zeros with the lowest run length, then
    // the highest count and run length with an exponent.
    EXPECT_TRUE(CellDataFile::ReadPlainText(row("-0", "-0", "2")).has_value());
    EXPECT_TRUE(CellDataFile::ReadPlainText(row("1000", "1E2", "1000")).has_value());
    EXPECT_GE(taken, 15);
}

// The game's table is kept between loads: a file changed in between, or another assets
// folder, is read afresh.
TEST(CellDataTest, LoadingAgainReadsAChangedFileAfresh) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("plinkaroo-table-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(folder / "Levels");
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before the next load looks at it.
    const auto write = [&](const std::string& text) {
        std::ofstream(folder / "Levels" / "CellData.json", std::ios::trunc) << text;
    };
    const std::string oneRow = R"({"forezenNo": 5, "m_Items": [{"data_2": 7}]})";
    write(oneRow);
    // This setting is shared by the whole process, and every load below goes through it until it
    // is reset.
    Frame::SetAssetsFolder(folder);
    const CellDataFile::Result first = CellDataFile::Load();
    ASSERT_TRUE(first.Ok()) << first.error;
    EXPECT_EQ(first.cellData.forezenNo, 5);
    EXPECT_EQ(first.cellData.m_Items.at(0).data_2, 7);

    write(R"({"forezenNo": 6, "m_Items": [{"data_2": 7}, {"data_4": 3}]})");
    const CellDataFile::Result changed = CellDataFile::Load();
    ASSERT_TRUE(changed.Ok()) << changed.error;
    EXPECT_EQ(changed.cellData.forezenNo, 6);
    EXPECT_EQ(changed.cellData.m_Items.size(), 2u);

    // A file that has become invalid must give its error, not the good table kept from the load
    // before.
    write(R"({"forezenNo": 1, "m_Items": [{}]})");
    EXPECT_NE(CellDataFile::Load().error.find("\"forezenNo\" is below 2"), std::string::npos);
    // Going back to the first text checks that a load still recovers after a failed one.
    write(oneRow);
    EXPECT_EQ(CellDataFile::Load().cellData.forezenNo, 5);
    // With the file gone the load has to fail, though a table was read from the same path a moment
    // ago.
    std::filesystem::remove(folder / "Levels" / "CellData.json");
    EXPECT_NE(CellDataFile::Load().error.find("cannot be read"), std::string::npos);

    // Without this, later loads in the same process would look in the temporary folder, which is
    // about to be deleted. The load below confirms that the shipped table, with its 30 or more
    // rows, is back.
    Frame::SetAssetsFolder({});
    std::filesystem::remove_all(folder);
    const CellDataFile::Result shipped = CellDataFile::Load();
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    EXPECT_GE(shipped.cellData.m_Items.size(), 30u);
}

// The shipped table as the game loads it.
class ShippedCellDataTest : public ::testing::Test {
protected:
    // The sum cannot overflow for a loaded row, because the reader rejects rows that deal more
    // than 1000 balls.
    static int32_t Total(const CellData::Item& row) {
        return row.data_2 + row.data_4 + row.data_8 + row.data_16 + row.data_32 + row.data_64 + row.data_128 +
               row.data_256 + row.data_512;
    }
    static int32_t LargestValue(const CellData::Item& row) {
        // The order matters: index k stands for the value 2 << k, so index 0 is 2, index 2 is 8
        // and index 8 is 512.
        const int32_t counts[] = {row.data_2,  row.data_4,   row.data_8,   row.data_16, row.data_32,
                                  row.data_64, row.data_128, row.data_256, row.data_512};
        // Stays 0 for a row that deals no balls. Otherwise the loop climbs through the values, so
        // the last one with a count wins.
        int32_t largest = 0;
        for (int k = 0; k < 9; ++k)
            if (counts[k] > 0) largest = 2 << k;
        return largest;
    }
    // Path units the chain creeps per second between two shots.
    static float Creep(const CellData::Item& row) {
        // Averages the jump's speed over one idle and jump cycle: speed 1.5 for 0.5 s after an
        // idle time of 1 s gives 1.5 * 0.5 / 1.5 = 0.5. If both times were 0 the result would be
        // NaN, which fails every comparison made with it.
        return row.jumpSpeed * row.jumpTime / (row.idleTime + row.jumpTime);
    }

    // A new fixture is built for each test, so each has its own copy. Tests check that it loaded
    // before they touch the rows.
    CellDataFile::Result loaded = CellDataFile::Load();
};

TEST_F(ShippedCellDataTest, LoadsWithThirtyOrMoreNumberedRows) {
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const std::vector<CellData::Item>& rows = loaded.cellData.m_Items;
    ASSERT_GE(rows.size(), 30u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Levels count from 1 and rows from 0, so the first row must carry number 1, with no gaps
        // or repeats after it.
        EXPECT_EQ(rows[i].levNo, static_cast<int32_t>(i + 1));
        // The total is stored in the file next to the counts it sums up, so changing a count means
        // changing the total as well.
        EXPECT_EQ(rows[i].totalAmount, Total(rows[i])) << "level " << i + 1;
        EXPECT_LT(rows[i].startAmount, Total(rows[i])) << "level " << i + 1;
    }
}

TEST_F(ShippedCellDataTest, RisesInDifficulty) {
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const std::vector<CellData::Item>& rows = loaded.cellData.m_Items;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LE(LargestValue(rows[i]), 8) << "level " << i + 1 << " deals more than 2, 4 and 8";
    // Starts at the second row, since each row is measured against the one before it.
    for (size_t i = 1; i < rows.size(); ++i) {
        const CellData::Item& before = rows[i - 1];
        const CellData::Item& row = rows[i];
        // A breather may deal a few balls less, never a smaller largest value. The chain's pace
        // is tuned against the bots, level by level: a level that deals more or larger balls
        // may creep a little slower than the one before, but never far slower, and never slower
        // than the first level.
        EXPECT_GE(Total(row), 0.9 * Total(before)) << "level " << i + 1;
        EXPECT_GE(LargestValue(row), LargestValue(before)) << "level " << i + 1;
        EXPECT_GE(Creep(row), 0.9f * Creep(before)) << "level " << i + 1;
        // The step check alone would allow a slow slide: ten drops of a tenth each leave about 35
        // % of the pace. Comparing with the first row stops that.
        EXPECT_GE(Creep(row), Creep(rows.front())) << "level " << i + 1;
        EXPECT_LE(row.idleTime, before.idleTime) << "level " << i + 1;
    }
    // A table that stayed flat would pass all the step checks, so these compare the last row with
    // the first to make sure that it really rises.
    EXPECT_GE(Creep(rows.back()), 1.4f * Creep(rows.front()));
    EXPECT_GE(Total(rows.back()), 3 * Total(rows.front()));
    EXPECT_GE(LargestValue(rows.back()), 256);
}

TEST_F(ShippedCellDataTest, PropsComeLaterAndHaveBallsToFormThem) {
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const CellData& table = loaded.cellData;
    // Indexed by prop kind, so the order must match the kind numbers that EnablePropNums takes.
    const int32_t startLevels[] = {table.startFrozenLevel, table.startFireLevel, table.startLightLevel,
                                   table.startArrayLevel, table.startBombLevel};
    for (int type = 0; type < PropGeneration::kPropKinds; ++type) {
        EXPECT_GT(startLevels[type], 2) << "kind " << type;
        // Turns a level number into a row index: a kind that starts at level 5 is checked from row
        // 4 to the end of the table.
        for (size_t i = static_cast<size_t>(startLevels[type]) - 1; i < table.m_Items.size(); ++i) {
            Frame::Player player;
            // The player's level must go with the row passed beside it, or the kind's start level
            // would be compared with the wrong level.
            player.level = static_cast<int32_t>(i + 1);
            const PropGeneration props(table, table.m_Items[i], player);
            EXPECT_GE(props.EnablePropNums(type), 1) << "kind " << type << ", level " << i + 1;
        }
    }
}

} // namespace
