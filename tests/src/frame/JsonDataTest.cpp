/*
 * Tests how the save record is written to JSON text and read back. ReadJsonText fills a record
 * passed in by the caller and returns a list of problems, which is empty when all went well. The
 * tests cover a full round trip, missing, unknown and null values, and faulty input, where sound
 * fields must survive next to broken ones. Records are compared through their written text.
 */
#include "frame/JsonData.h"

#include <gtest/gtest.h>

namespace Frame {
namespace {

// Fills the record with varied values, among them a negative number, quotes and non-ASCII bytes,
// which the writer must escape or pass through unharmed.
JsonData SampleRecord() {
    JsonData data;
    Player& p = data.PlayerData;
    p.gold = 120;
    p.diamond = -3;
    p.day = 4;
    p.level = 37;
    p.lose = 12;
    p.Star = 2;
    p.refreshData = "2026/3/7/9/5/30";
    p.registerTime = "then";
    p.language = Language::En;
    p.music = false;
    p.sound = true;
    p.shake = false;
    p.gameID = "200901";
    p.UUID = "id";
    p.country = "\xe4\xb8\xad\xe5\x9b\xbd \"quoted\"";
    p.dayTotalNums = "2026/03/07";
    p.dayBeginNums = "2026/03/01 10:00:00";
    // Filled by position, so the values must follow the order of the declared fields; the 9 is
    // signDay.
    data.SignData = {3, "2026/3/6/8/0/0", 9, true};
    return data;
}

// Comparing the written texts covers each field the writer puts out, with no list of fields to
// keep up to date here.
void ExpectSameRecord(const JsonData& a, const JsonData& b) {
    EXPECT_EQ(ToJsonText(a), ToJsonText(b));
}

TEST(JsonDataTest, EveryFieldSurvivesTheRoundTrip) {
    const JsonData original = SampleRecord();
    JsonData read;
    EXPECT_TRUE(ReadJsonText(ToJsonText(original), read).empty());
    ExpectSameRecord(read, original);
    // These values are compared directly, since the text comparison cannot show a field that the
    // writer leaves out.
    EXPECT_EQ(read.PlayerData.country, original.PlayerData.country);
    EXPECT_EQ(read.SignData.signDay, 9);
}

TEST(JsonDataTest, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    JsonData read;
    const auto problems =
        ReadJsonText(R"({"PlayerData": {"level": 9, "skin": "red"}, "Extra": [1, 2]})", read);
    EXPECT_TRUE(problems.empty());
    JsonData expected;
    expected.PlayerData.level = 9;
    ExpectSameRecord(read, expected);
    // An unknown key is dropped on reading and does not come back when the record is written.
    EXPECT_EQ(ToJsonText(read).find("skin"), std::string::npos);
}

// A null in place of a text is no problem and reads as an empty text.
TEST(JsonDataTest, AnUnsetTextMayBeNull) {
    JsonData read;
    EXPECT_TRUE(ReadJsonText(R"({"SignData": {"loginData": null}})", read).empty());
    EXPECT_EQ(read.SignData.loginData, "");
}

TEST(JsonDataTest, WhatCannotBeReadIsReportedAndTheRestIsKept) {
    const struct {
        const char* text;
        const char* problem;
        // Broken JSON gives nothing at all: the second case has a readable gold of 5 before the
        // text breaks off, yet 0 is expected.
        int32_t keptGold; // the sound field next to the faulty one
    } cases[] = {
        {"", "not JSON", 0},
        {"{\"PlayerData\": {\"gold\": 5", "not JSON", 0},
        {"[1, 2]", "not a JSON object", 0},
        {R"({"PlayerData": 3, "SignData": {"signDay": 4}})", "\"PlayerData\" is not an object", 0},
        {R"({"PlayerData": {"gold": 5, "level": "seven"}})", "\"PlayerData.level\"", 5},
        {R"({"PlayerData": {"gold": 5, "level": 3.5}})", "\"PlayerData.level\"", 5},
        {R"({"PlayerData": {"gold": 5, "level": 3000000000}})", "\"PlayerData.level\"", 5},
        {R"({"PlayerData": {"gold": 5, "language": 7}})", "\"PlayerData.language\"", 5},
        {R"({"PlayerData": {"gold": 5, "music": 0}})", "\"PlayerData.music\"", 5},
        {R"({"PlayerData": {"gold": 5, "gameID": 200901}})", "\"PlayerData.gameID\"", 5},
        {R"({"PlayerData": {"gold": 5}, "SignData": {"signToday": "yes"}})", "\"SignData.signToday\"", 5},
    };
    for (const auto& c : cases) {
        JsonData read;
        const auto problems = ReadJsonText(c.text, read);
        // Exactly one problem for each case, so a fault is not reported twice; the assertion also
        // makes the index below valid.
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];

        // The fields that were sound are kept; the unreadable one keeps its default.
        EXPECT_EQ(read.PlayerData.gold, c.keptGold) << c.text;
        EXPECT_EQ(read.PlayerData.level, 1) << c.text;
        EXPECT_EQ(read.PlayerData.language, Language::None) << c.text;
        EXPECT_TRUE(read.PlayerData.music) << c.text;
        EXPECT_EQ(read.PlayerData.gameID, "200901") << c.text;
        EXPECT_FALSE(read.SignData.signToday) << c.text;
    }
}

// Reading goes on after a faulty field: gold and lose are each reported, and diamond, which stands
// between them, is still read.
TEST(JsonDataTest, AllProblemsOfARecordAreReported) {
    JsonData read;
    const auto problems = ReadJsonText(R"({"PlayerData": {"gold": "a", "diamond": 2, "lose": []}})", read);
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(read.PlayerData.diamond, 2);
}

} // namespace
} // namespace Frame
