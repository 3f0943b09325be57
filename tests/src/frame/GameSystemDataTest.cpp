/*
 * Tests the parts of GameSystem that depend on the saved record and the clock: language choice,
 * the daily refresh and the count of days played. Tests set the system language or fix the clock,
 * edit the live record, call GameSystem, then compare the live record with the text in storage.
 * Messages and captured log lines carry over between the cases of a loop, so loops that count them
 * clear them first.
 */
#include "frame/GameSystem.h"

#include "src/frame/SaveDataFixture.h"

namespace Frame {
namespace {

using Engine::LocalDateTime;

class GameSystemDataTest : public Testing::SaveDataFixture {
protected:
    // The game data is loaded after the base fixture is ready. The log is cleared last, so that
    // lines written while loading do not enter the counts in the tests.
    void SetUp() override {
        SaveDataFixture::SetUp();
        GameData::Instance()->Init();
        Engine::Log::ClearCaptured();
    }
    // Parses stored text back into a record and fails the test if the reader reports a problem. It
    // uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    static JsonData StoredRecord(const std::string& text) {
        JsonData record;
        EXPECT_TRUE(ReadJsonText(text, record).empty());
        return record;
    }
};

TEST_F(GameSystemDataTest, ChineseSystemsGetChineseAndAllOthersEnglish) {
    const struct {
        const char* system;
        Language language;
    } cases[] = {{"ChineseSimplified", Language::Ch}, {"ChineseTraditional", Language::Ch},
                 {"Chinese", Language::Ch},           {"English", Language::En},
                 {"Japanese", Language::En},          {"Unknown", Language::En}};
    for (const auto& c : cases) {
        Engine::SystemInfo::SetSystemLanguage(c.system);
        // Language and message list are reset for each case, so that the choice and the single
        // message checked below come from this call and not from the case before.
        PlayerRecord().language = Language::None;
        MessageCenter::Instance()->m_temp_messages.clear();
        GameSystem::Instance()->AdaptLanguage();
        EXPECT_EQ(PlayerRecord().language, c.language) << c.system;
        ASSERT_EQ(Posted().size(), 1u);
        EXPECT_EQ(Posted()[0]->m_type, "ChangeLanguage");
    }
}

// The adapted language stays in memory: the call must leave the stored text exactly as it was.
TEST_F(GameSystemDataTest, AdaptLanguageDoesNotSave) {
    const std::string before = Stored();
    Engine::SystemInfo::SetSystemLanguage("ChineseSimplified");
    GameSystem::Instance()->AdaptLanguage();
    EXPECT_EQ(Stored(), before);
}

TEST_F(GameSystemDataTest, GetDataGivesTheTimeTextOfNow) {
    Engine::Clock::SetFixed({2026, 11, 30, 0, 7, 5});
    // The parts are joined without zero padding, and the time follows the date after a slash:
    // minute 7 is written as 7, not 07.
    EXPECT_EQ(GameSystem::Instance()->GetData(), "2026/11/30/0/7/5");
}

TEST_F(GameSystemDataTest, ResetDataRefreshesOnALaterDayOnly) {
    const struct {
        const char* stored;
        LocalDateTime now;
        bool refreshes;
    } cases[] = {
        {"2026/3/7/23/59/59", {2026, 3, 7, 0, 0, 1}, false},
        {"2026/3/7/23/59/59", {2026, 3, 8, 0, 0, 0}, true},
        {"2025/12/31/23/0/0", {2026, 1, 1, 0, 0, 0}, true},
        // A clock set back to an earlier day does not refresh, whatever its day of the month.
        {"2026/3/7/23/59/59", {2026, 2, 5, 12, 0, 0}, false},
        {"2026/3/7/23/59/59", {2026, 2, 20, 12, 0, 0}, false},
        {"2026/3/7/23/59/59", {2025, 12, 31, 12, 0, 0}, false},
        // Nothing stored, or nothing readable, refreshes.
        {"", {2026, 3, 7, 9, 0, 0}, true},
        {"yesterday", {2026, 3, 7, 9, 0, 0}, true},
        {"2026/2/30/1/1/1", {2026, 3, 7, 9, 0, 0}, true},
    };
    for (const auto& c : cases) {
        GameData* data = GameData::Instance();
        data->JsonData.PlayerData.refreshData = c.stored;
        // The sign flag starts out true and saved, so a refresh shows as false in storage and a
        // skipped one as true.
        data->JsonData.SignData.signToday = true;
        data->SaveJson();
        Engine::Clock::SetFixed(c.now);

        GameSystem::Instance()->ResetData();

        const JsonData stored = StoredRecord(Stored());
        // The clock is fixed, so GetData still gives the very text that ResetData had to store.
        // Without a refresh the old text must remain, in storage and in memory.
        const std::string expected = c.refreshes ? GameSystem::Instance()->GetData() : c.stored;
        EXPECT_EQ(stored.PlayerData.refreshData, expected) << c.stored << " on day " << c.now.day;
        EXPECT_EQ(stored.SignData.signToday, !c.refreshes) << c.stored << " on day " << c.now.day;
        EXPECT_EQ(data->JsonData.PlayerData.refreshData, expected);
    }
}

TEST_F(GameSystemDataTest, TheDayCountStartsOnceAndCountsWholeDays) {
    GameSystem* system = GameSystem::Instance();
    Engine::Clock::SetFixed({2026, 12, 23, 7, 5, 9});
    system->GameDayCount();
    EXPECT_EQ(PlayerRecord().dayBeginNums, "2026/12/23 07:05:09");
    EXPECT_EQ(PlayerRecord().dayTotalNums, "2026/12/23 07:05:09");
    EXPECT_EQ(StoredRecord(Stored()).PlayerData.dayBeginNums, "2026/12/23 07:05:09");
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "天数打点"), 1);

    // Less than a whole day later: nothing changes.
    Engine::Clock::SetFixed({2026, 12, 24, 7, 5, 8});
    system->GameDayCount();
    EXPECT_EQ(PlayerRecord().dayTotalNums, "2026/12/23 07:05:09");
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "天数打点"), 1);

    // Exactly 24 hours after the start. The last counted day becomes a short date without a time,
    // while the begin text keeps its time.
    Engine::Clock::SetFixed({2026, 12, 24, 7, 5, 9});
    system->GameDayCount();
    EXPECT_EQ(PlayerRecord().dayTotalNums, "2026/12/24");
    EXPECT_EQ(PlayerRecord().dayBeginNums, "2026/12/23 07:05:09");
    EXPECT_EQ(StoredRecord(Stored()).PlayerData.dayTotalNums, "2026/12/24");
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "天数打点:day1"), 1);

    // The short date counts from midnight; the days since the start are whole elapsed days.
    Engine::Clock::SetFixed({2026, 12, 26, 0, 0, 0});
    // From midnight of December 24 to this midnight is two days. From the start on December 23 at
    // 07:05:09 it is 2 days and almost 17 hours, which is logged as day2.
    system->GameDayCount();
    EXPECT_EQ(PlayerRecord().dayTotalNums, "2026/12/26");
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "天数打点:day2"), 1);
}

// One bad text of the pair is enough to restart both: a total in another date format, an
// unreadable begin, or an empty total beside a good begin.
TEST_F(GameSystemDataTest, UnreadableDayCountTextsStartTheCountAgain) {
    const struct {
        const char* begin;
        const char* total;
    } cases[] = {
        {"2026/12/23 07:05:09", "23.12.2026"}, {"garbage", "2026/12/24"}, {"2026/12/23 07:05:09", ""}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the counts of one warning and one info line belong to
        // this restart alone.
        Engine::Log::ClearCaptured();
        PlayerRecord().dayBeginNums = c.begin;
        PlayerRecord().dayTotalNums = c.total;
        Engine::Clock::SetFixed({2027, 1, 2, 3, 4, 5});
        GameSystem::Instance()->GameDayCount();
        EXPECT_EQ(PlayerRecord().dayBeginNums, "2027/01/02 03:04:05") << c.begin << " " << c.total;
        EXPECT_EQ(PlayerRecord().dayTotalNums, "2027/01/02 03:04:05");
        EXPECT_EQ(StoredRecord(Stored()).PlayerData.dayBeginNums, "2027/01/02 03:04:05");
        EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning, "the count starts again"), 1);
        EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "天数打点"), 1);
    }
}

} // namespace
} // namespace Frame
