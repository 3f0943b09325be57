#pragma once
// The save record: the player record and the sign-in record, and their stored JSON text.
#include "frame/DataTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Frame {

// The highest level the record holds: a stored level outside 1 … kMaxLevel is brought into
// that range (and the record kept as a backup), and winning the last one goes no higher.
inline constexpr int32_t kMaxLevel = 100000;

// The player's counters, level, language and settings. Keys are stored in this order.
struct Player {
    int32_t gold = 0;
    int32_t diamond = 0;
    int32_t day = 1;
    int32_t level = 1; // the level to play, counted from 1
    int32_t lose = 0;  // lost levels, never reset
    int32_t Star = 0;
    std::string refreshData; // time text of the last day refresh
    std::string registerTime;
    Language language = Language::None; // chosen on the first run
    bool music = true;
    bool sound = true;
    bool shake = true;
    std::string gameID = "200901";
    std::string UUID;
    std::string country;
    std::string dayTotalNums; // short date text of the last day count
    std::string dayBeginNums; // date-time text of the first day count
};

// The daily sign-in record.
struct SignData {
    int32_t loginDay = 0;
    std::string loginData; // time text of the last sign-in
    int32_t signDay = 0;   // number of sign-ins
    bool signToday = false;
};

struct JsonData {
    Player PlayerData;
    Frame::SignData SignData;
};

// The record as the store keeps it: pretty-printed JSON, 4-space indents, keys in the order
// of the records above, the language as its number.
std::string ToJsonText(const JsonData& data);

// Reads a stored text into `data`. A missing key keeps the field's value and an unknown key is
// ignored. What cannot be read (a text that is not JSON, a record or field of the wrong type)
// keeps its value too and is described in the result, which is empty for a sound record. A
// text nested too deeply is not JSON; a level outside 1 … kMaxLevel is described and clamped.
std::vector<std::string> ReadJsonText(std::string_view text, JsonData& data);

} // namespace Frame
