/*
 * Checks how GameData loads, changes and saves the player's record, and how it loads the
 * translation table. A typical test puts text in the store, calls Init, changes something and then
 * parses the stored text again, so that memory and store are both compared. Init has to run before
 * the changes, since it replaces what memory holds with the stored record. Damaged, unreadable and
 * unwritable records must still leave a playable game, with a backup or a warning to show for it.
 * Posted messages and captured log lines are shared state, which some tests clear before they
 * count.
 */
#include "frame/GameData.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <tuple>

#include "frame/Translations.h"
#include "src/frame/SaveDataFixture.h"

namespace Frame {
namespace {

using Testing::ReadText;

// Compared with the stored text as a whole, so key order, indentation and the empty strings all
// matter. A field added to the record, or moved within it, has to be changed here too. The
// language value 1 is Language::Ch.
constexpr const char* kFreshChineseRecord = R"({
    "PlayerData": {
        "gold": 0,
        "diamond": 0,
        "day": 1,
        "level": 1,
        "lose": 0,
        "Star": 0,
        "refreshData": "",
        "registerTime": "",
        "language": 1,
        "music": true,
        "sound": true,
        "shake": true,
        "gameID": "200901",
        "UUID": "",
        "country": "",
        "dayTotalNums": "",
        "dayBeginNums": ""
    },
    "SignData": {
        "loginDay": 0,
        "loginData": "",
        "signDay": 0,
        "signToday": false
    }
})";

class GameDataTest : public Testing::SaveDataFixture {};

TEST_F(GameDataTest, FirstRunStoresTheDefaultsInTheChosenLanguage) {
    // Must come before Init, which picks the language when no record is stored. A Traditional
    // Chinese system is given the one Chinese setting, Ch.
    Engine::SystemInfo::SetSystemLanguage("ChineseTraditional");
    GameData::Instance()->Init();
    EXPECT_EQ(PlayerRecord().language, Language::Ch);
    EXPECT_EQ(Stored(), kFreshChineseRecord);
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0]->m_type, "ChangeLanguage");
    EXPECT_TRUE(Posted()[0]->m_ints.empty());
}

TEST_F(GameDataTest, StoredRecordIsReadAndWrittenBackInFull) {
    StoreText(R"({"PlayerData": {"level": 7, "gold": 30, "language": 2, "oldKey": 1}})");
    GameData::Instance()->Init();

    EXPECT_EQ(PlayerRecord().level, 7);
    EXPECT_EQ(PlayerRecord().gold, 30);
    EXPECT_EQ(GameData::Instance()->JsonData.SignData.signDay, 0);
    JsonData expected;
    expected.PlayerData.level = 7;
    expected.PlayerData.gold = 30;
    // The record starts from its defaults, so only the three values that the stored text gives are
    // set here. SignData is absent from that text and must come out as defaults.
    expected.PlayerData.language = Language::En;
    EXPECT_EQ(Stored(), ToJsonText(expected)); // every key present, the unknown one gone
    EXPECT_TRUE(Backups().empty());
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning), 0);
    EXPECT_TRUE(Posted().empty()); // the language was chosen on the first run
}

TEST_F(GameDataTest, EachInitReadsTheRecordAgain) {
    GameData::Instance()->Init();
    // AddData saves as well as adds: the level goes from 1 to 3 in the store, which is why it
    // survives the second Init.
    GameData::Instance()->AddData(DataType::Level, 2);
    PlayerRecord().gold = 999; // changed without saving: the next level start drops it
    GameData::Instance()->Init();
    EXPECT_EQ(PlayerRecord().level, 3);
    EXPECT_EQ(PlayerRecord().gold, 0);
}

// A record read before is given again only for the very same stored text.
TEST_F(GameDataTest, ARecordStoredAnewIsReadAnewEvenAfterTheSameTextWasRead) {
    const std::string seventh = R"({"PlayerData": {"level": 7, "gold": 30, "language": 2}})";
    // The order is first text, other text, first text again. In the last round a result kept from
    // the first could be given back by mistake or mixed with the second. The middle text has no
    // gold, so 0 shows that the 30 from the round before was not carried over.
    for (const auto& [text, level, gold] :
         {std::tuple{seventh, 7, 30},
          std::tuple{std::string(R"({"PlayerData": {"level": 9, "language": 2}})"), 9, 0},
          std::tuple{seventh, 7, 30}}) {
        StoreText(text);
        GameData::Instance()->Init();
        EXPECT_EQ(PlayerRecord().level, level) << text;
        EXPECT_EQ(PlayerRecord().gold, gold) << text;
    }
}

TEST_F(GameDataTest, AddDataChangesTheCounterOfItsKindAndAnnouncesIt) {
    const struct {
        DataType type;
        // A pointer to member lets one loop set and read the right counter both in the live record
        // and in the copy parsed from the store.
        int32_t Player::*field;
        const char* message; // nullptr: nothing is posted
    } kinds[] = {{DataType::Gold, &Player::gold, "UpdateUIGold"},
                 {DataType::Level, &Player::level, "UpdateUILevel"},
                 {DataType::Diamond, &Player::diamond, "UpdateUIDiamond"},
                 {DataType::Lose, &Player::lose, nullptr}};
    GameData::Instance()->Init();
    for (const auto& kind : kinds) {
        // Init on an empty store posts a language message, and each round posts its own, so the
        // list is emptied for the count below to cover this AddData alone.
        MessageCenter::Instance()->m_temp_messages.clear();
        // Starting from 4, adding 1 must give 5 in four places: the return value, the record, the
        // stored text and the message. The message carries the new total, not the amount added.
        PlayerRecord().*kind.field = 4;
        EXPECT_EQ(GameData::Instance()->AddData(kind.type, 1), 5);
        EXPECT_EQ(PlayerRecord().*kind.field, 5);
        JsonData stored;
        ASSERT_TRUE(ReadJsonText(Stored(), stored).empty());
        EXPECT_EQ(stored.PlayerData.*kind.field, 5);

        if (kind.message == nullptr) {
            EXPECT_TRUE(Posted().empty());
            continue;
        }
        ASSERT_EQ(Posted().size(), 1u) << kind.message;
        EXPECT_EQ(Posted()[0]->m_type, kind.message);
        EXPECT_EQ(Posted()[0]->m_ints, std::vector<int32_t>{5});
        // Posted, not yet handed on: the center delivers on its next frame step.
        EXPECT_EQ(MessageCenter::Instance()->get_message_num(kind.message), 0);
    }
}

TEST_F(GameDataTest, AddDataOfAnUnknownKindChangesNothing) {
    GameData::Instance()->Init();
    MessageCenter::Instance()->m_temp_messages.clear();
    const std::string before = Stored();
    const struct {
        DataType type;
        // The name expected in the log: a combination of flags is written as its names joined by a
        // comma, and a value without a name as its number.
        const char* name;
    } unknown[] = {{DataType::Process, "Process"},
                   {DataType::Gold | DataType::Level, "Gold, Level"},
                   {static_cast<DataType>(0), "0"},
                   {static_cast<DataType>(33), "33"}};
    for (const auto& kind : unknown) {
        Engine::Log::ClearCaptured();
        // A kind that is not a single known counter is refused with -1 and one error, even when it
        // combines two known ones.
        EXPECT_EQ(GameData::Instance()->AddData(kind.type, 3), -1);
        EXPECT_EQ(
            Engine::Log::CountCaptured(Engine::LogLevel::Error, std::string("未识别奖励类型：") + kind.name),
            1)
            << kind.name;
    }
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(GameDataTest, CountersStopAtTheEndsOfTheirRange) {
    GameData::Instance()->Init();
    PlayerRecord().gold = 2147483000;
    // 2147483000 + 1000 would be 353 past the largest 32-bit value, so the counter stops at
    // 2147483647. Taking 10 away then counts from that end, not from the sum that did not fit.
    EXPECT_EQ(GameData::Instance()->AddData(DataType::Gold, 1000), 2147483647);
    EXPECT_EQ(GameData::Instance()->AddData(DataType::Gold, -10), 2147483637);
}

TEST_F(GameDataTest, SettingsAreStoredAtOnce) {
    GameData* data = GameData::Instance();
    data->Init();
    data->ChangeSetting(SettingType::Music, false);
    data->ChangeSetting(SettingType::Shake, false);
    // The cast makes a value outside the named settings. The three flags checked below show that
    // it did not touch any of them.
    data->ChangeSetting(static_cast<SettingType>(9), false); // unknown: nothing changes

    JsonData stored;
    // No save is asked for after ChangeSetting, so finding the new values here shows that the
    // setting itself wrote the record.
    ASSERT_TRUE(ReadJsonText(Stored(), stored).empty());
    EXPECT_FALSE(stored.PlayerData.music);
    EXPECT_TRUE(stored.PlayerData.sound);
    EXPECT_FALSE(stored.PlayerData.shake);
}

TEST_F(GameDataTest, SignTodayAndRefreshDayKeepTheSignInRecord) {
    GameData* data = GameData::Instance();
    data->Init();
    data->SignToday();
    EXPECT_EQ(data->JsonData.SignData.signDay, 1);
    // The parts are written without leading zeros, unlike the time in the backup names, which is
    // padded to a fixed width.
    EXPECT_EQ(data->JsonData.SignData.loginData, "2026/3/7/9/5/30");
    EXPECT_TRUE(data->JsonData.SignData.signToday);

    data->RefreshDay("2026/3/8/0/0/1");
    // A new day clears only the mark for today; the count of signed days stays at 1.
    EXPECT_FALSE(data->JsonData.SignData.signToday);
    JsonData stored;
    ASSERT_TRUE(ReadJsonText(Stored(), stored).empty());
    EXPECT_EQ(stored.PlayerData.refreshData, "2026/3/8/0/0/1");
    EXPECT_EQ(stored.SignData.signDay, 1);
    EXPECT_FALSE(stored.SignData.signToday);
}

TEST_F(GameDataTest, AnUnreadableRecordIsKeptAsABackup) {
    // The text breaks off before its closing braces. Although level 12 could be made out in it,
    // nothing is taken from a record that does not parse, and the level checked below is 1.
    const std::string torn = R"({"PlayerData": {"level": 12, "gold": 4)";
    StoreText(torn);
    GameData::Instance()->Init();

    ASSERT_EQ(Backups().size(), 1u);
    EXPECT_EQ(Backups()[0].filename(), "Plinkaroo.20260307-090530.bak");
    EXPECT_EQ(ReadText(Backups()[0]), torn);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning), 1);
    // Together with the count of one above, this shows that the single warning is the one naming
    // the backup.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning, "Plinkaroo.20260307-090530.bak"), 1);

    // The game goes on from the defaults, in the player's language, and saves as usual.
    EXPECT_EQ(PlayerRecord().level, 1);
    EXPECT_EQ(PlayerRecord().language, Language::En);
    JsonData stored;
    EXPECT_TRUE(ReadJsonText(Stored(), stored).empty());
    EXPECT_EQ(stored.PlayerData.language, Language::En);
}

TEST_F(GameDataTest, AFieldOfTheWrongTypeLosesOnlyThatField) {
    // The level is a string and is not converted: it falls back to 1, while the fields before and
    // after it are kept.
    const std::string text =
        R"({"PlayerData": {"gold": 250, "level": "12", "lose": 3, "language": 2}, "SignData": {"signDay": 6}})";
    StoreText(text);
    GameData::Instance()->Init();

    EXPECT_EQ(PlayerRecord().gold, 250);
    EXPECT_EQ(PlayerRecord().lose, 3);
    EXPECT_EQ(PlayerRecord().language, Language::En);
    EXPECT_EQ(PlayerRecord().level, 1);
    EXPECT_EQ(GameData::Instance()->JsonData.SignData.signDay, 6);
    // The record was mostly usable, yet the whole text is backed up, because the next save
    // replaces it and the value of the bad field would be lost.
    ASSERT_EQ(Backups().size(), 1u);
    EXPECT_EQ(ReadText(Backups()[0]), text);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning, "\"PlayerData.level\""), 1);

    JsonData stored;
    EXPECT_TRUE(ReadJsonText(Stored(), stored).empty());
    EXPECT_EQ(stored.PlayerData.gold, 250);
}

TEST_F(GameDataTest, ALaterUnreadableRecordDoesNotOverwriteAnEarlierBackup) {
    StoreText("first garbage");
    GameData::Instance()->Init();
    StoreText("second garbage");
    GameData::Instance()->Init();

    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(ReadText(root / "Plinkaroo.20260307-090530.bak"), "first garbage");
    // Both backups get the same time in their names, so the second takes the suffix -2 and does
    // not replace the first.
    EXPECT_EQ(ReadText(root / "Plinkaroo.20260307-090530-2.bak"), "second garbage");
}

TEST_F(GameDataTest, ARecordNestedTooDeeplyIsKeptAsABackupAndTheGameStarts) {
    // The brackets are balanced, so the text is well-formed JSON and only its depth is refused. A
    // parser that called itself for each of the 100000 levels could run out of stack.
    const std::string deep =
        R"({"PlayerData": {"gold": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    StoreText(deep);
    GameData::Instance()->Init();

    ASSERT_EQ(Backups().size(), 1u);
    EXPECT_EQ(ReadText(Backups()[0]), deep);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning, "nested deeper"), 1);
    EXPECT_EQ(PlayerRecord().level, 1);
    JsonData stored;
    EXPECT_TRUE(ReadJsonText(Stored(), stored).empty());
}

// A record the game may not read (as an ordinary user: root reads everything, so the check
// runs in a child that gives up root first) is left alone; the game plays on in memory.
TEST_F(GameDataTest, ARecordThatCannotBeReadIsNeverWrittenOver) {
    const std::string kept = R"({"PlayerData": {"gold": 777, "level": 9}})";
    StoreText(kept);
    ASSERT_EQ(chmod(RecordFile().c_str(), 0), 0);
    // The folder is opened to everyone so that the child, as another user, could replace the file.
    // That it stays the same is then the game's doing and not a matter of folder rights.
    ASSERT_EQ(chmod(root.c_str(), 0777), 0);

    // Checks that fail in the child would not reach the parent's test result, so the child reports
    // through its exit code: 0 for success, 1 for a wrong outcome, 3 if it could not give up root.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is given up first, because after setuid the process no longer has the right to
        // change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        Engine::PreferenceStore::UseFolder(root);
        GameData::Instance()->Init();
        GameData::Instance()->AddData(DataType::Gold, 5);
        GameData::Instance()->Init(); // the next level start: what memory holds
        // Gold is 0 + 5, counted from the defaults. Had the stored 777 been read, it would be 782.
        const bool inMemory = PlayerRecord().gold == 5 && GameData::RecordProblem().has_value();
        const bool toldOnce = Engine::Log::CountCaptured(Engine::LogLevel::Warning, "cannot be read") == 1;
        // _exit ends the child at once, without the exit handlers and buffered output it has
        // copied from the parent.
        _exit(inMemory && toldOnce ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked apart from the value.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the game did not play on in memory and say so once";
    // Without this an ordinary user could not read the record back for the comparison below.
    chmod(RecordFile().c_str(), 0644);
    EXPECT_EQ(Stored(), kept);
    EXPECT_TRUE(Backups().empty());
}

TEST_F(GameDataTest, TheLevelStaysWithinItsRange) {
    struct Case {
        const char* stored;
        int32_t level;
    };
    // Levels run from 1 to kMaxLevel: a stored value beyond either end is moved to that end, with
    // a warning naming the field.
    const Case cases[] = {{R"({"PlayerData": {"level": 2147483647}})", kMaxLevel},
                          {R"({"PlayerData": {"level": 0}})", 1},
                          {R"({"PlayerData": {"level": -4}})", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreText(c.stored);
        GameData::Instance()->Init();
        EXPECT_EQ(PlayerRecord().level, c.level);
        EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning, "\"PlayerData.level\""), 1);
        Engine::Log::ClearCaptured();
    }
    // The last case left the level at 1, so adding kMaxLevel goes past the limit by one and stops
    // there. One more changes nothing.
    EXPECT_EQ(GameData::Instance()->AddData(DataType::Level, kMaxLevel), kMaxLevel);
    EXPECT_EQ(GameData::Instance()->AddData(DataType::Level, 1), kMaxLevel);
}

TEST_F(GameDataTest, AnUnwritableFolderKeepsTheGameGoingInMemory) {
    std::ofstream(root / "file") << "x";
    // The path leads through an ordinary file, so no folder can be created below it. Unlike
    // missing write permission, this holds even when the tests run as root.
    Engine::PreferenceStore::UseFolder(root / "file" / "data");

    GameData::Instance()->Init();
    GameData::Instance()->AddData(DataType::Level, 1);
    GameData::Instance()->AddData(DataType::Gold, 10);
    GameData::Instance()->Init(); // the next level start reads what memory holds
    EXPECT_EQ(PlayerRecord().level, 2);
    EXPECT_EQ(PlayerRecord().gold, 10);
    // Two loads and two changes have run against the bad folder, but the player's log gets one
    // warning and not one for each attempt.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning), 1);
}

TEST_F(GameDataTest, AFreshGameInTheSameProcessStartsFromTheStore) {
    GameData::Instance()->Init();
    GameData::Instance()->AddData(DataType::Level, 3);
    PlayerRecord().gold = 77; // never saved

    Engine::ResetAllStatics();
    EXPECT_EQ(PlayerRecord().level, 1); // a new instance with its defaults…
    EXPECT_EQ(PlayerRecord().gold, 0);
    Engine::PreferenceStore::UseFolder(root);
    GameData::Instance()->Init(); // …that reads the saved record
    // The level is 1 + 3 = 4 from the store, while the 77 gold existed only in the instance that
    // was dropped.
    EXPECT_EQ(PlayerRecord().level, 4);
    EXPECT_EQ(PlayerRecord().gold, 0);
}

// Adds to the save fixture a translation file of the test's own, written under the temporary root.
class TranslationTableTest : public Testing::SaveDataFixture {
protected:
    void TearDown() override {
        // The assets folder is a static setting, so it is put back to the game's own before the
        // fixture cleans up. Otherwise a later test would look for its table in this test's
        // folder.
        TranslationAsset::SetAssetsFolder({});
        SaveDataFixture::TearDown();
    }
    void WriteAsset(const std::string& text) {
        std::filesystem::create_directories(root / "Configs");
        // The unnamed stream is closed at the end of this statement, so the text is complete on
        // disk before anything loads it.
        std::ofstream(root / "Configs" / "Translation.json") << text;
        TranslationAsset::SetAssetsFolder(root);
    }
};

TEST_F(TranslationTableTest, TheGamesTableHoldsChineseAndEnglishPairs) {
    GameData::Instance()->LoadCofig();
    const auto& rows = GameData::Instance()->translation.array;
    ASSERT_FALSE(rows.empty());
    for (const Translation& row : rows)
        EXPECT_TRUE(!row.CN.empty() && !row.EN.empty());
    // A known English word found in EN also shows that the two columns have not been swapped.
    EXPECT_NE(
        std::find_if(rows.begin(), rows.end(), [](const Translation& row) { return row.EN == "Start"; }),
        rows.end());
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

TEST_F(TranslationTableTest, AMissingOrBadFileGivesOneErrorAndAnEmptyTable) {
    const struct {
        const char* text; // nullptr: no file at all
        const char* error;
    } cases[] = {
        {nullptr, "cannot be read"},
        {"{\"array\": [", "not JSON"},
        {"{\"rows\": []}", "\"array\" is missing"},
        {R"({"array": [{"CN": "开始", "EN": "Start"}, {"CN": "关闭"}]})", "\"array[1].EN\""},
        {R"({"array": [3]})", "\"array[0]\" is not an object"},
    };
    for (const auto& c : cases) {
        if (c.text)
            WriteAsset(c.text);
        else
            TranslationAsset::SetAssetsFolder(root / "nowhere");
        Engine::Log::ClearCaptured();
        // A row is put in beforehand, so an empty table afterwards shows that the failed load
        // cleared it.
        GameData::Instance()->translation.array = {{"x", "y"}};
        GameData::Instance()->LoadCofig();
        EXPECT_TRUE(GameData::Instance()->translation.array.empty()) << c.error;
        // One error in all, and the next two checks find the file and the reason in it, so a
        // single line tells both.
        EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 1) << c.error;
        EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "Configs/Translation.json"), 1)
            << c.error;
        EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, c.error), 1) << c.error;
    }
}

// The table is kept between loads: a changed file, or a file elsewhere, gives its own rows.
TEST_F(TranslationTableTest, AChangedFileGivesItsNewRows) {
    WriteAsset(R"({"array": [{"CN": "开始", "EN": "Start"}]})");
    GameData::Instance()->LoadCofig();
    ASSERT_EQ(GameData::Instance()->translation.array.size(), 1u);
    WriteAsset(R"({"array": [{"CN": "开始", "EN": "Begin"}, {"CN": "金币", "EN": "Gold"}]})");
    GameData::Instance()->LoadCofig();
    const auto& rows = GameData::Instance()->translation.array;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].EN, "Begin");
    // The file has not changed since the last load, but the rows in memory are gone. The load must
    // fill them in again and not skip the work because the text is the same.
    GameData::Instance()->translation.array.clear();
    GameData::Instance()->LoadCofig(); // the same text again
    EXPECT_EQ(GameData::Instance()->translation.array.size(), 2u);
    TranslationAsset::SetAssetsFolder({});
    GameData::Instance()->LoadCofig(); // the game's own table
    // The test's own file had exactly two rows, so a larger count shows that the rows now come
    // from another folder.
    EXPECT_GT(GameData::Instance()->translation.array.size(), 2u);
}

} // namespace
} // namespace Frame
