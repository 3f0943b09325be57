/*
 * Converts the save record to JSON text and back, with one table of keys and member pointers per
 * record steering both directions. Writing fills an ordered object from each table and dumps it.
 * Reading parses the text, walks the same tables and lets the ReadValue overload for the member's
 * type accept or refuse each value. Refusals are gathered as problem texts and leave the member as
 * the caller had it, so the `data` passed in supplies the defaults. The level's range is enforced
 * last, on whatever value the member then holds.
 */
#include "frame/JsonData.h"

#include "engine/storage/JsonRead.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace Frame {
namespace {

using Json = nlohmann::ordered_json;

// One stored key of a record and the member it maps to. The tables below give the stored
// order and serve both writing and reading.
template <class Record> struct Field {
    const char* key;
    std::variant<int32_t Record::*, bool Record::*, std::string Record::*, Language Record::*> member;
};

// The keys are the stored format: after a rename, a value under the old key is ignored on reading
// and the member keeps what it had.
const Field<Player> kPlayerFields[] = {
    {"gold", &Player::gold},
    {"diamond", &Player::diamond},
    {"day", &Player::day},
    {"level", &Player::level},
    {"lose", &Player::lose},
    {"Star", &Player::Star},
    {"refreshData", &Player::refreshData},
    {"registerTime", &Player::registerTime},
    {"language", &Player::language},
    {"music", &Player::music},
    {"sound", &Player::sound},
    {"shake", &Player::shake},
    {"gameID", &Player::gameID},
    {"UUID", &Player::UUID},
    {"country", &Player::country},
    {"dayTotalNums", &Player::dayTotalNums},
    {"dayBeginNums", &Player::dayBeginNums},
};

const Field<SignData> kSignFields[] = {
    {"loginDay", &SignData::loginDay},
    {"loginData", &SignData::loginData},
    {"signDay", &SignData::signDay},
    {"signToday", &SignData::signToday},
};

// The visitor in RecordToJson picks among these overloads by the member's exact type, so a new
// alternative in Field::member should come with one here and a matching ReadValue.
Json ToJsonValue(int32_t value) {
    return value;
}
Json ToJsonValue(bool value) {
    return value;
}
Json ToJsonValue(const std::string& value) {
    return value;
}
// The enumerator's number is what gets stored, so renumbering Language changes the meaning of
// existing texts.
Json ToJsonValue(Language value) {
    return static_cast<int32_t>(value);
}

// Tests the range at 64 bits before narrowing: 2147483648 gives nullopt, not a wrapped negative. A
// number with a fraction or exponent, such as 3.0, is no integer to the library and is refused
// too.
std::optional<int32_t> ReadInt32(const Json& value) {
    // is_number_integer() also holds for unsigned values, so they are sent to the other branch.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range test.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto number = value.get<int64_t>();
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(number);
    } else if (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    return std::nullopt;
}

// Each reader sets `field` from `value` and returns false when the value has the wrong type.
bool ReadValue(const Json& value, int32_t& field) {
    const auto number = ReadInt32(value);
    if (number) field = *number;
    return number.has_value();
}

// Only true and false are accepted; a stored 0 or 1 counts as the wrong type.
bool ReadValue(const Json& value, bool& field) {
    if (value.is_boolean()) field = value.get<bool>();
    return value.is_boolean();
}

// A text that was never set may come back as null; it reads as the empty text.
bool ReadValue(const Json& value, std::string& field) {
    if (value.is_string()) field = value.get<std::string>();
    if (value.is_null()) field.clear();
    return value.is_string() || value.is_null();
}

bool ReadValue(const Json& value, Language& field) {
    // The range test relies on None being the lowest and En the highest enumerator; a language
    // added after En is refused until the bound moves.
    const auto number = ReadInt32(value);
    const bool known = number && *number >= static_cast<int32_t>(Language::None) &&
                       *number <= static_cast<int32_t>(Language::En);
    if (known) field = static_cast<Language>(*number);
    return known;
}

// N comes from the array itself, so a new table row needs no change here. The ordered object keeps
// insertion order, which makes the table's order the text's order.
template <class Record, size_t N> Json RecordToJson(const Record& record, const Field<Record> (&fields)[N]) {
    Json object = Json::object();
    for (const Field<Record>& field : fields)
        std::visit([&](auto member) { object[field.key] = ToJsonValue(record.*member); }, field.member);
    return object;
}

template <class Record, size_t N>
void ReadRecord(const Json& root, const char* name, Record& record, const Field<Record> (&fields)[N],
                std::vector<std::string>& problems) {
    const auto found = root.find(name);
    // A missing record is not a problem; all its members keep their values.
    if (found == root.end()) return;
    if (!found->is_object()) {
        problems.push_back(std::string("\"") + name + "\" is not an object");
        return;
    }
    for (const Field<Record>& field : fields) {
        const auto value = found->find(field.key);
        if (value == found->end()) continue;
        const bool read =
            std::visit([&](auto member) { return ReadValue(*value, record.*member); }, field.member);
        // One refused field does not stop the rest. A number that does not fit lands here as well:
        // a gold of 3000000000 gives "PlayerData.gold" has the wrong type (number).
        if (!read)
            problems.push_back(std::string("\"") + name + "." + field.key + "\" has the wrong type (" +
                               value->type_name() + ")");
    }
}

} // namespace

std::string ToJsonText(const JsonData& data) {
    Json root = Json::object();
    root["PlayerData"] = RecordToJson(data.PlayerData, kPlayerFields);
    root["SignData"] = RecordToJson(data.SignData, kSignFields);
    // Texts that are not valid UTF-8 are written with replacement characters instead of failing.
    return root.dump(4, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> ReadJsonText(std::string_view text, JsonData& data) {
    const Engine::JsonRead::OrderedParsed parsed = Engine::JsonRead::ParseOrdered(text);
    // Both early returns come before the first write, so `data` is untouched when the text as a
    // whole is unusable.
    if (!parsed.Ok()) return {"the text " + parsed.error};
    const Json& root = parsed.value;
    if (!root.is_object()) return {"the text is not a JSON object"};
    std::vector<std::string> problems;
    ReadRecord(root, "PlayerData", data.PlayerData, kPlayerFields, problems);
    ReadRecord(root, "SignData", data.SignData, kSignFields, problems);
    // Runs even if the text held no level, so a bad value passed in by the caller is caught too. A
    // level of 0 becomes 1 and 250000 becomes 100000; the problem text is built before the clamp
    // and so shows the original number.
    int32_t& level = data.PlayerData.level;
    if (level < 1 || level > kMaxLevel) {
        problems.push_back("\"PlayerData.level\" " + std::to_string(level) + " is outside 1 to " +
                           std::to_string(kMaxLevel));
        level = std::clamp(level, int32_t{1}, kMaxLevel);
    }
    return problems;
}

} // namespace Frame
