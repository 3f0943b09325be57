/*
 * Turns the JSON level table into a CellData, or into a message saying what is wrong with it, and
 * limits how far levels beyond the last row may grow. Two field lists tie each key to a member and
 * its range, and both readers work from them. Load and ReadFile fetch the text and hand it to
 * ReadAny, which tries PlainReader first and falls back on ReadText. Load also keeps parsed
 * results between calls. The first problem found ends the reading, and the caller then gets a
 * default table with the message, never a half-filled one.
 */
#include "levels/CellData.h"

#include "engine/storage/JsonRead.h"
#include "engine/storage/ParsedTextCache.h"
#include "frame/AssetsFolder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace CellDataFile {
namespace {

using Json = nlohmann::json;

// Bounds are doubles because every int32_t and every float converts to double exactly, so one pair
// of limits serves both kinds of member. No value that the readers store lies beyond an infinite
// bound.
constexpr double kNoLimit = -std::numeric_limits<double>::infinity();
constexpr double kNoCeiling = std::numeric_limits<double>::infinity();
constexpr double kBalls = CellData::kMaxLevelBalls;

// One key of a record, the member it fills and the range of values that make sense for it.
template <class Record> struct Field {
    const char* key;
    // The member pointer's type picks the number reader: std::visit passes it on, and overload
    // resolution then chooses the int32_t or the float version.
    std::variant<int32_t Record::*, float Record::*> member;
    double least = kNoLimit;
    double most = kNoCeiling;
};

using Item = CellData::Item;

// The order here is free, since lookups go through a sorted copy, but PlainReader uses the
// position as a bit number, so a list may hold 64 fields at most. Entries without bounds take
// whatever their type can hold. The cap on each data_ column does not limit their sum; RowBalls is
// checked separately for that.
const Field<Item> kItemFields[] = {
    {"levNo", &Item::levNo},
    {"startAmount", &Item::startAmount, 0, kBalls},
    {"startSpeed", &Item::startSpeed, 0},
    {"startperiod", &Item::startperiod, 0},
    {"totalAmount", &Item::totalAmount},
    {"initDistance", &Item::initDistance, 0},
    {"period", &Item::period, 0},
    {"data_2", &Item::data_2, 0, kBalls},
    {"data_4", &Item::data_4, 0, kBalls},
    {"data_8", &Item::data_8, 0, kBalls},
    {"data_16", &Item::data_16, 0, kBalls},
    {"data_32", &Item::data_32, 0, kBalls},
    {"data_64", &Item::data_64, 0, kBalls},
    {"data_128", &Item::data_128, 0, kBalls},
    {"data_256", &Item::data_256, 0, kBalls},
    {"data_512", &Item::data_512, 0, kBalls},
    {"travelSpeed", &Item::travelSpeed, 0},
    {"flySpeed", &Item::flySpeed, 0},
    {"disperseSpeed", &Item::disperseSpeed, 0},
    {"resetSpeed", &Item::resetSpeed, 0},
    {"idleTime", &Item::idleTime, 0},
    {"jumpTime", &Item::jumpTime, 0},
    {"jumpSpeed", &Item::jumpSpeed, 0},
    {"forzenTime", &Item::forzenTime, 0},
    {"bombNum", &Item::bombNum},
    {"forezenChance", &Item::forezenChance, 0},
    {"fireChance", &Item::fireChance, 0},
    {"lightingChance", &Item::lightingChance, 0},
    {"arrayChance", &Item::arrayChance, 0},
    {"bombChance", &Item::bombChance, 0},
    {"forezenChance3", &Item::forezenChance3, 0},
    {"fireChance3", &Item::fireChance3, 0},
    {"lightingChance3", &Item::lightingChance3, 0},
    {"arrayChance3", &Item::arrayChance3, 0},
    {"bombChance3", &Item::bombChance3, 0},
};

// Run lengths below 2 cannot be formed or broken by the ball-order generator.
const Field<CellData> kTableFields[] = {
    {"startFrozenLevel", &CellData::startFrozenLevel},
    {"startFireLevel", &CellData::startFireLevel},
    {"startLightLevel", &CellData::startLightLevel},
    {"startArrayLevel", &CellData::startArrayLevel},
    {"startBombLevel", &CellData::startBombLevel},
    {"forezenNo", &CellData::forezenNo, 2, kBalls},
    {"fireNo", &CellData::fireNo, 2, kBalls},
    {"lightingNo", &CellData::lightingNo, 2, kBalls},
    {"arrayNo", &CellData::arrayNo, 2, kBalls},
    {"bombNo", &CellData::bombNo, 2, kBalls},
    {"backTime2", &CellData::backTime2, 0},
    {"backTime3", &CellData::backTime3, 0},
    {"backTime4", &CellData::backTime4, 0},
    {"backTime5", &CellData::backTime5, 0},
    {"backTime6", &CellData::backTime6, 0},
    {"movebackSpeed2", &CellData::movebackSpeed2, 0},
    {"movebackSpeed3", &CellData::movebackSpeed3, 0},
    {"movebackSpeed4", &CellData::movebackSpeed4, 0},
    {"movebackSpeed5", &CellData::movebackSpeed5, 0},
    {"movebackSpeed6", &CellData::movebackSpeed6, 0},
};

// Kept out of kTableFields because its value is a list of records, not a number; both readers
// handle this key themselves.
constexpr const char* kRowsKey = "m_Items";

std::string Quoted(const std::string& where) {
    return "\"" + where + "\"";
}

// Fills `field` from `value`, or says what is wrong with the value.
std::optional<std::string> ReadNumber(const Json& value, int32_t& field) {
    // A value written as 3.0 is refused too, since the parser stores it as a floating-point
    // number.
    if (!value.is_number_integer()) return "is not a whole number";
    // Unsigned values need their own comparison: 18446744073709551615 fetched as int64_t would
    // turn into -1 and pass the signed test.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                          : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) return "is out of range";
    field = value.get<int32_t>();
    return std::nullopt;
}

std::optional<std::string> ReadNumber(const Json& value, float& field) {
    if (!value.is_number()) return "is not a number";
    const double number = value.get<double>();
    // Tested before narrowing, because converting a double beyond the float range is undefined;
    // 1e39, for example, is refused here.
    if (std::abs(number) > std::numeric_limits<float>::max()) return "is out of range";
    field = static_cast<float>(number);
    return std::nullopt;
}

// The field named `key`, found among the fields sorted by name; null for a key that is none.
// Each record has one list of fields, so the sorted list is made once per record.
template <class Record, size_t N>
const Field<Record>* FindField(const Field<Record> (&fields)[N], std::string_view key) {
    // Built on the first call for this record type and list size, then shared by later calls. It
    // points into the field list, so that list must have static lifetime, as both lists here do.
    static const std::array<const Field<Record>*, N> byName = [&] {
        std::array<const Field<Record>*, N> sorted;
        for (size_t i = 0; i < N; ++i)
            sorted[i] = &fields[i];
        // Must use the same ordering as the lower_bound below, otherwise the binary search misses
        // keys that exist.
        std::sort(sorted.begin(), sorted.end(), [](const Field<Record>* a, const Field<Record>* b) {
            return std::string_view(a->key) < std::string_view(b->key);
        });
        return sorted;
    }();
    const auto found =
        std::lower_bound(byName.begin(), byName.end(), key, [](const Field<Record>* f, std::string_view k) {
            return std::string_view(f->key) < k;
        });
    // lower_bound gives the first name not less than the key, which may be a different name, so
    // equality still has to be tested.
    return found != byName.end() && std::string_view((*found)->key) == key ? *found : nullptr;
}

// Reads every key of `object` into `record`; `where` prefixes the field names in the error.
// `skip` names a key that the caller reads itself.
template <class Record, size_t N>
std::optional<std::string> ReadRecord(const Json& object, Record& record, const Field<Record> (&fields)[N],
                                      const std::string& where, const char* skip = nullptr) {
    // Walks the keys present in the text, not the field list: an unknown key is an error, while an
    // absent key leaves its member as it was.
    for (const auto& entry : object.items()) {
        // Plain names rather than a structured binding: the lambda below captures them.
        const std::string& key = entry.key();
        const Json& value = entry.value();
        if (skip && key == skip) continue;
        const Field<Record>* field = FindField(fields, key);
        if (!field) return Quoted(where + key) + " is not a field of the level table";
        std::optional<std::string> problem = std::visit(
            [&](auto member) -> std::optional<std::string> {
                // The value is stored first and range-checked afterwards, so after a problem the
                // record may hold an out-of-range value; callers drop it in that case.
                if (auto wrong = ReadNumber(value, record.*member)) return wrong;
                // The comparison with an infinite bound is never true, so only finite bounds reach
                // the cast to int in the message.
                if (static_cast<double>(record.*member) < field->least)
                    return "is below " + std::to_string(static_cast<int>(field->least));
                if (static_cast<double>(record.*member) > field->most)
                    return "is above " + std::to_string(static_cast<int>(field->most));
                return std::nullopt;
            },
            field->member);
        if (problem) return Quoted(where + key) + " " + *problem;
    }
    return std::nullopt;
}

int64_t RowBalls(const CellData::Item& row) {
    // Widening the first term makes the whole sum 64-bit, so nine large counts cannot overflow it.
    return int64_t{row.data_2} + row.data_4 + row.data_8 + row.data_16 + row.data_32 + row.data_64 +
           row.data_128 + row.data_256 + row.data_512;
}

std::optional<std::string> ReadTable(const Json& root, CellData& table) {
    if (!root.is_object()) return "the file does not hold an object";
    // The table's own fields come first, so a problem among them is reported before any problem in
    // the rows.
    if (auto problem = ReadRecord(root, table, kTableFields, "", kRowsKey)) return problem;
    const auto rows = root.find(kRowsKey);
    if (rows == root.end() || !rows->is_array()) return Quoted(kRowsKey) + " is missing or not a list";
    if (rows->empty()) return Quoted(kRowsKey) + " has no rows";
    for (size_t i = 0; i < rows->size(); ++i) {
        // Becomes the prefix of field names in messages: a bad data_2 in the fourth row is
        // reported as "m_Items[3].data_2".
        const std::string where = std::string(kRowsKey) + "[" + std::to_string(i) + "]";
        const Json& row = (*rows)[i];
        if (!row.is_object()) return Quoted(where) + " is not an object";
        // The reference holds only until the next emplace_back, which may move the rows; each pass
        // takes a fresh one.
        CellData::Item& item = table.m_Items.emplace_back();
        if (auto problem = ReadRecord(row, item, kItemFields, where + ".")) return problem;
        // Needs the whole row, so it runs after ReadRecord: each count may be within its own cap
        // while the nine together exceed the ceiling.
        if (const int64_t balls = RowBalls(item); balls > CellData::kMaxLevelBalls)
            return Quoted(where) + " deals " + std::to_string(balls) + " balls, more than " +
                   std::to_string(CellData::kMaxLevelBalls);
    }
    return std::nullopt;
}

// The quick reader: one pass over the text, no tree. It takes the text only when it keeps to
// the plain form the shipped table has (objects of known keys, each key once, numbers of the
// field's kind within their range, rows within the ceiling); for anything else it gives up and
// the full reader, which names the problem, reads the text instead. A number is converted as
// the full reader converts it: a whole number into a whole field as it stands, any number into
// a float field through the nearest double.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : text(text) {}

    std::optional<CellData> Read() {
        CellData table;
        bool rows = false;
        // One bit per entry of kTableFields. The rows key has no entry there, so the flag above
        // catches its repetition.
        uint64_t seen = 0;
        const bool read = Object([&](std::string_view key) {
            if (key == kRowsKey) {
                if (rows) return false;
                rows = true;
                return Rows(table.m_Items);
            }
            return Member(table, kTableFields, key, seen);
        });
        // An empty list passes Rows but is turned down here, so that the full reader can report
        // that there are no rows.
        if (!read || !rows || table.m_Items.empty()) return std::nullopt;
        SkipSpace();
        // Only white space may follow the closing brace; anything else means the text is not one
        // plain object.
        if (at != text.size()) return std::nullopt;
        return table;
    }

private:
    void SkipSpace() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
            ++at;
    }
    static bool IsKeyCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    bool Take(char c) {
        SkipSpace();
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }

    // {"key": value, ...}, each value read by `member(key)`.
    template <class Member> bool Object(Member member) {
        if (!Take('{')) return false;
        if (Take('}')) return true;
        do {
            if (!Take('"')) return false;
            const size_t first = at;
            // Keys with escapes or other characters end the attempt, so the raw slice of the text
            // is the key itself and needs no copy or decoding.
            while (at < text.size() && IsKeyCharacter(text[at]))
                ++at;
            if (at >= text.size() || text[at] != '"') return false;
            const std::string_view key = text.substr(first, at - first);
            ++at;
            if (!Take(':') || !member(key)) return false;
        } while (Take(','));
        return Take('}');
    }

    bool Rows(std::vector<CellData::Item>& items) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            CellData::Item& item = items.emplace_back();
            // Starts afresh for each row: a key may recur in other rows but not within one.
            uint64_t seen = 0;
            if (!Object([&](std::string_view key) { return Member(item, kItemFields, key, seen); }))
                return false;
            if (RowBalls(item) > CellData::kMaxLevelBalls) return false;
        } while (Take(','));
        return Take(']');
    }

    template <class Record, size_t N>
    bool Member(Record& record, const Field<Record> (&fields)[N], std::string_view key, uint64_t& seen) {
        static_assert(N <= 64);
        const Field<Record>* field = FindField(fields, key);
        if (field == nullptr) return false;
        // The bit is the position in the declared list, not in the sorted one: startSpeed stands
        // at index 2 of kItemFields, so its bit is 4.
        const uint64_t bit = uint64_t{1} << (field - fields);
        if (seen & bit) return false; // the full reader keeps the last of the two
        seen |= bit;
        return std::visit([&](auto member) { return Number(record.*member, *field); }, field->member);
    }

    // A JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; `whole` when it has no
    // fraction and no exponent.
    std::optional<std::string_view> NumberText(bool& whole) {
        SkipSpace();
        const size_t first = at;
        const auto digits = [&] {
            const size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            return at - from;
        };
        if (at < text.size() && text[at] == '-') ++at;
        // A leading zero stands alone. For 01 the text taken is "0", and the 1 left over makes the
        // caller's search for a comma or closing brace fail.
        if (at < text.size() && text[at] == '0')
            ++at;
        else if (digits() == 0)
            return std::nullopt;
        whole = true;
        if (at < text.size() && text[at] == '.') {
            ++at;
            whole = false;
            if (digits() == 0) return std::nullopt;
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            whole = false;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            if (digits() == 0) return std::nullopt;
        }
        return text.substr(first, at - first);
    }

    template <class Record> bool Number(int32_t& value, const Field<Record>& field) {
        bool whole = false;
        const std::optional<std::string_view> number = NumberText(whole);
        // Up to nine digits: within 32 bits either way.
        if (!number || !whole || number->size() > (number->front() == '-' ? 10u : 9u)) return false;
        int32_t read = 0;
        const auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), read);
        if (error != std::errc() || end != number->data() + number->size()) return false;
        if (static_cast<double>(read) < field.least || static_cast<double>(read) > field.most) return false;
        value = read;
        return true;
    }

    template <class Record> bool Number(float& value, const Field<Record>& field) {
        bool whole = false;
        const std::optional<std::string_view> number = NumberText(whole);
        if (!number || number->size() > 64) return false;
        // A whole number is read as one and then made a double ("-0" is 0, not -0.0).
        double read = 0;
        const char* const first = number->data();
        const char* const last = first + number->size();
        if (whole) {
            // Eighteen characters always fit in int64_t, whose largest value has nineteen digits.
            if (number->size() > 18) return false;
            int64_t integer = 0;
            const auto [end, error] = std::from_chars(first, last, integer);
            if (error != std::errc() || end != last) return false;
            read = static_cast<double>(integer);
        } else {
            const auto [end, error] = std::from_chars(first, last, read);
            if (error != std::errc() || end != last) return false;
        }
        if (!(std::abs(read) <= std::numeric_limits<float>::max())) return false;
        const auto narrowed = static_cast<float>(read);
        // Checks the narrowed value, as ReadRecord does, so both readers agree at the edges:
        // -1e-50 narrows to -0.0, which is not below 0.
        if (static_cast<double>(narrowed) < field.least || static_cast<double>(narrowed) > field.most)
            return false;
        value = narrowed;
        return true;
    }

    std::string_view text;
    size_t at = 0;
};

// The quick reader when it takes the text, else the full one.
Result ReadAny(std::string_view text, std::string_view fileName) {
    if (std::optional<CellData> plain = ReadPlainText(text)) return {std::move(*plain), {}};
    return ReadText(text, fileName);
}

Result Failed(std::string_view fileName, const std::string& problem) {
    return {CellData{}, "Level table " + std::string(fileName) + ": " + problem};
}

} // namespace

Result Load() {
    const std::filesystem::path file = Frame::AssetsFolder() / (std::string(kResourcePath) + ".json");
    std::string error;
    // The file is read on every call, since its text is part of the cache lookup; a hit saves the
    // parsing, not the reading.
    std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) return Failed(file.string(), "the file " + error);
    // Every level start and every layout check asks for the table.
    static Engine::ParsedTextCache<Result> kept;
    const std::string name = file.string();
    if (std::optional<Result> known = kept.Find(name, *text)) return std::move(*known);
    Result result = ReadAny(*text, name);
    // Results carrying a problem are kept as well, so an unchanged faulty text is not parsed
    // again. A file that could not be read returned earlier and is not kept.
    kept.Keep(name, std::move(*text), result);
    return result;
}

Result ReadFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) return Failed(file.string(), "the file " + error);
    // Parses on every call, without looking in Load's cache or adding to it.
    return ReadAny(*text, file.string());
}

std::optional<CellData> ReadPlainText(std::string_view text) {
    return PlainReader(text).Read();
}

Result ReadText(std::string_view text, std::string_view fileName) {
    const Engine::JsonRead::Parsed parsed = Engine::JsonRead::Parse(text);
    if (!parsed.Ok()) return Failed(fileName, "the file " + parsed.error);
    const Json& root = parsed.value;
    Result result;
    // ReadTable fills the result in place, so on a problem Failed builds a new one with a default
    // table.
    if (auto problem = ReadTable(root, result.cellData)) return Failed(fileName, *problem);
    return result;
}

} // namespace CellDataFile

int32_t CellData::GrowthPastTable(int64_t rowBalls, int64_t levelsPast) {
    constexpr int64_t kValues = 9;
    // Each extra level adds one ball to each of the nine values, so the free room is divided by
    // nine, rounding down. With room for 100 balls the growth stops at 11: 3 levels past gives 3,
    // 20 levels past gives 11. A row already at or over the ceiling leaves no room.
    const int64_t room = std::max<int64_t>(0, kMaxLevelBalls - std::max<int64_t>(0, rowBalls)) / kValues;
    return static_cast<int32_t>(std::clamp<int64_t>(levelsPast, 0, room));
}
