/*
 * Holds the player's record in memory and hands the whole of it to the preference store as JSON
 * text after each change made here. Reading takes one of three paths: empty text starts a new
 * record, text parsed before comes from a cache, and other text is parsed, with a backup attempted
 * if parts of it fail. All three end in a save. Counter changes also post a message, so panels
 * need not poll the record.
 */
#include "frame/GameData.h"

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/ParsedTextCache.h"
#include "engine/storage/PreferenceStore.h"
#include "frame/GameSystem.h"
#include "frame/MessageCenter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Frame {
namespace {

// Tells the panels a counter's new value.
void PostCounterMessage(std::string_view type, int32_t value) {
    MessageCenter* center = MessageCenter::Instance();
    if (center == nullptr) return; // the application is quitting
    MessagePtr message = s_message::Make(std::string(type));
    // The new total goes out, not the amount added.
    message->m_ints.push_back(value);
    center->add_message(std::move(message));
}

// Counters stop at the ends of their range instead of wrapping round.
int32_t SaturatingAdd(int32_t value, int32_t num) {
    // Added in 64 bits because signed 32-bit overflow is undefined: 2147483647 + 1 becomes
    // 2147483648 here and is cut back to 2147483647.
    const int64_t sum = int64_t{value} + num;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

struct Counter {
    // A pointer to a Player member, so AddData can change whichever counter was selected through
    // one path.
    int32_t Player::*field;
    std::string_view message; // empty: nothing is announced
};

// Matches single kinds only: Process, or a combination such as Gold | Level with the value 3, has
// no counter and gives nullopt.
std::optional<Counter> CounterOf(DataType type) {
    switch (type) {
    case DataType::Gold:
        return Counter{&Player::gold, Constant::Message_UpdateUIGold};
    case DataType::Level:
        return Counter{&Player::level, Constant::Message_UpdateUILevel};
    case DataType::Diamond:
        return Counter{&Player::diamond, Constant::Message_UpdateUIDiamond};
    case DataType::Lose:
        return Counter{&Player::lose, {}};
    default:
        return std::nullopt;
    }
}

// "Gold" or "Gold, Level" for a set of named flags; the number when some flag has no name.
std::string DataTypeName(DataType type) {
    static constexpr std::pair<DataType, const char*> kNames[] = {{DataType::Gold, "Gold"},
                                                                  {DataType::Level, "Level"},
                                                                  {DataType::Diamond, "Diamond"},
                                                                  {DataType::Process, "Process"},
                                                                  {DataType::Lose, "Lose"}};
    const auto bits = static_cast<int32_t>(type);
    // Bits not yet covered by a name. 3 ends at 0 and gives "Gold, Level"; 33 leaves 32 over and
    // so gives "33".
    int32_t unnamed = bits;
    std::string names;
    for (const auto& [flag, name] : kNames) {
        // A negative value such as -1 has every flag's bit set and would match all the names; the
        // guard makes it print as a number.
        if (bits <= 0 || !HasFlag(type, flag)) continue;
        names += (names.empty() ? "" : ", ") + std::string(name);
        unnamed &= ~static_cast<int32_t>(flag);
    }
    return unnamed == 0 && !names.empty() ? names : std::to_string(bits);
}

// Keeps the stored text that could not be read in full, so no progress is lost with it.
void KeepUnreadableRecord(const std::vector<std::string>& problems) {
    std::string what;
    for (const std::string& problem : problems)
        what += (what.empty() ? "" : "; ") + problem;
    const auto backup = Engine::PreferenceStore::Backup(GameData::StoreKey());
    Engine::Log::Warning("Save record \"" + GameData::StoreKey() + "\" could not be read in full (" + what +
                         "); " +
                         (backup ? "the stored text is kept in " + backup->string()
                                 : std::string("the stored text could not be kept")) +
                         "; what could not be read starts from its defaults");
}

} // namespace

GameData* GameData::Instance() {
    static Engine::ResettableStatic<std::unique_ptr<GameData>> instance;
    // Built on first use, and again on the first call after a reset has emptied the pointer, so a
    // GameData pointer must not be kept across a reset.
    if (!*instance) *instance = std::make_unique<GameData>();
    return instance->get();
}

void GameData::Init() {
    LoadCofig();
    ReadJson();
}

std::string GameData::StoreKey() {
    return std::string(Constant::path.GameName);
}

std::optional<std::string> GameData::RecordProblem() {
    return Engine::PreferenceStore::ReadProblem(StoreKey());
}

void GameData::LoadCofig() {
    translation = TranslationAsset::Load("Configs/Translation");
}

void GameData::ReadJson() {
    const std::string text = Engine::PreferenceStore::GetString(StoreKey());
    // Empty text counts as a first run. The record is put back to its defaults first, as this may
    // be a later read with old values still in memory.
    if (text.empty()) {
        JsonData = {};
        InitData();
        return;
    }
    // Every level start reads the record again, mostly the very text read or saved before.
    static Engine::ParsedTextCache<Frame::JsonData> lastRead;
    const std::string key = StoreKey();
    // Looked up by key and full text, so a hit stands for this exact text and parsing can be
    // skipped.
    if (std::optional<Frame::JsonData> known = lastRead.Find(key, text)) {
        JsonData = std::move(*known);
        SaveJson();
        return;
    }
    Frame::JsonData record;
    const std::vector<std::string> problems = ReadJsonText(text, record);
    // Only text read without problems is remembered; damaged text must go through the problem
    // handling below each time it is read.
    if (problems.empty()) lastRead.Keep(key, text, record);
    // Has to come before the save at the end, which writes the partly default record under the
    // same key.
    if (!problems.empty()) KeepUnreadableRecord(problems);
    JsonData = std::move(record);
    // A language lost with the unreadable text is chosen again, as on the first run.
    if (!problems.empty() && JsonData.PlayerData.language == Language::None)
        GameSystem::Instance()->AdaptLanguage();
    SaveJson();
}

void GameData::InitData() {
    // The language is chosen first so that the first saved record already contains it.
    GameSystem::Instance()->AdaptLanguage();
    SaveJson();
}

void GameData::SaveJson() {
    Engine::PreferenceStore::SetString(StoreKey(), ToJsonText(JsonData));
}

int32_t GameData::AddData(DataType type, int32_t num) {
    const std::optional<Counter> counter = CounterOf(type);
    // An unsupported kind changes no counter, and -1 tells the caller so.
    if (!counter) {
        Engine::Log::Error("未识别奖励类型：" + DataTypeName(type));
        SaveJson();
        return -1;
    }
    // A reference into the record, so the assignments below change JsonData itself and the save
    // picks them up.
    int32_t& value = JsonData.PlayerData.*counter->field;
    value = SaturatingAdd(value, num);
    // Adding -5 at level 3 gives -2, which is raised to 1; a win at kMaxLevel leaves the level
    // where it is.
    if (type == DataType::Level) value = std::clamp(value, int32_t{1}, kMaxLevel);
    // Posted after the clamp, so panels get the value that is kept. Lose has an empty message and
    // is not announced.
    if (!counter->message.empty()) PostCounterMessage(counter->message, value);
    SaveJson();
    return value;
}

void GameData::ChangeSetting(SettingType settingType, bool Value) {
    Player& player = JsonData.PlayerData;
    switch (settingType) {
    case SettingType::Music:
        player.music = Value;
        break;
    case SettingType::Sound:
        player.sound = Value;
        break;
    case SettingType::Shake:
        player.shake = Value;
        break;
    }
    SaveJson();
}

void GameData::SignToday() {
    SignData& sign = JsonData.SignData;
    // Each call adds a day, even when signToday is already true, so checking that flag is up to
    // the caller.
    sign.signDay = SaturatingAdd(sign.signDay, 1);
    sign.loginData = GameSystem::Instance()->GetData();
    sign.signToday = true;
    SaveJson();
}

void GameData::RefreshDay(const std::string& _refreshData) {
    // The new text and the cleared flag go out in one save, so the stored record does not hold one
    // without the other. The signDay count stays.
    JsonData.PlayerData.refreshData = _refreshData;
    JsonData.SignData.signToday = false;
    SaveJson();
}

void GameData::UpdateData() {
    SaveJson();
}

} // namespace Frame
