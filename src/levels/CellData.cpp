#include "levels/CellData.h"

#include "engine/storage/JsonRead.h"
#include "frame/AssetsFolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace CellDataFile {
namespace {

using Json = nlohmann::json;

constexpr double kNoLimit = -std::numeric_limits<double>::infinity();
constexpr double kNoCeiling = std::numeric_limits<double>::infinity();
constexpr double kBalls = CellData::kMaxLevelBalls;

// One key of a record, the member it fills and the range of values that make sense for it.
template <class Record> struct Field {
    const char* key;
    std::variant<int32_t Record::*, float Record::*> member;
    double least = kNoLimit;
    double most = kNoCeiling;
};

using Item = CellData::Item;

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

constexpr const char* kRowsKey = "m_Items";

std::string Quoted(const std::string& where) {
    return "\"" + where + "\"";
}

// Fills `field` from `value`, or says what is wrong with the value.
std::optional<std::string> ReadNumber(const Json& value, int32_t& field) {
    if (!value.is_number_integer()) return "is not a whole number";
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
    if (std::abs(number) > std::numeric_limits<float>::max()) return "is out of range";
    field = static_cast<float>(number);
    return std::nullopt;
}

// The field named `key`, found among the fields sorted by name; null for a key that is none.
// Each record has one list of fields, so the sorted list is made once per record.
template <class Record, size_t N>
const Field<Record>* FindField(const Field<Record> (&fields)[N], std::string_view key) {
    static const std::array<const Field<Record>*, N> byName = [&] {
        std::array<const Field<Record>*, N> sorted;
        for (size_t i = 0; i < N; ++i)
            sorted[i] = &fields[i];
        std::sort(sorted.begin(), sorted.end(), [](const Field<Record>* a, const Field<Record>* b) {
            return std::string_view(a->key) < std::string_view(b->key);
        });
        return sorted;
    }();
    const auto found =
        std::lower_bound(byName.begin(), byName.end(), key, [](const Field<Record>* f, std::string_view k) {
            return std::string_view(f->key) < k;
        });
    return found != byName.end() && std::string_view((*found)->key) == key ? *found : nullptr;
}

// Reads every key of `object` into `record`; `where` prefixes the field names in the error.
// `skip` names a key that the caller reads itself.
template <class Record, size_t N>
std::optional<std::string> ReadRecord(const Json& object, Record& record, const Field<Record> (&fields)[N],
                                      const std::string& where, const char* skip = nullptr) {
    for (const auto& entry : object.items()) {
        // Plain names rather than a structured binding: the lambda below captures them.
        const std::string& key = entry.key();
        const Json& value = entry.value();
        if (skip && key == skip) continue;
        const Field<Record>* field = FindField(fields, key);
        if (!field) return Quoted(where + key) + " is not a field of the level table";
        std::optional<std::string> problem = std::visit(
            [&](auto member) -> std::optional<std::string> {
                if (auto wrong = ReadNumber(value, record.*member)) return wrong;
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
    return int64_t{row.data_2} + row.data_4 + row.data_8 + row.data_16 + row.data_32 + row.data_64 +
           row.data_128 + row.data_256 + row.data_512;
}

std::optional<std::string> ReadTable(const Json& root, CellData& table) {
    if (!root.is_object()) return "the file does not hold an object";
    if (auto problem = ReadRecord(root, table, kTableFields, "", kRowsKey)) return problem;
    const auto rows = root.find(kRowsKey);
    if (rows == root.end() || !rows->is_array()) return Quoted(kRowsKey) + " is missing or not a list";
    if (rows->empty()) return Quoted(kRowsKey) + " has no rows";
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string where = std::string(kRowsKey) + "[" + std::to_string(i) + "]";
        const Json& row = (*rows)[i];
        if (!row.is_object()) return Quoted(where) + " is not an object";
        CellData::Item& item = table.m_Items.emplace_back();
        if (auto problem = ReadRecord(row, item, kItemFields, where + ".")) return problem;
        if (const int64_t balls = RowBalls(item); balls > CellData::kMaxLevelBalls)
            return Quoted(where) + " deals " + std::to_string(balls) + " balls, more than " +
                   std::to_string(CellData::kMaxLevelBalls);
    }
    return std::nullopt;
}

Result Failed(std::string_view fileName, const std::string& problem) {
    return {CellData{}, "Level table " + std::string(fileName) + ": " + problem};
}

} // namespace

Result Load() {
    const std::filesystem::path file = Frame::AssetsFolder() / (std::string(kResourcePath) + ".json");
    std::string error;
    std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) return Failed(file.string(), "the file " + error);
    // Every level start and every layout check asks for the table: the last result is kept
    // with the file's name and its whole text, and given again only while both are the same.
    struct Kept {
        std::string name;
        std::string text;
        Result result;
    };
    static std::mutex guard;
    static std::optional<Kept> kept;
    const std::string name = file.string();
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (kept && kept->name == name && kept->text == *text) return kept->result;
    }
    Result result = ReadText(*text, name);
    const std::lock_guard<std::mutex> lock(guard);
    kept = Kept{name, std::move(*text), result};
    return result;
}

Result ReadFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) return Failed(file.string(), "the file " + error);
    return ReadText(*text, file.string());
}

Result ReadText(std::string_view text, std::string_view fileName) {
    const Engine::JsonRead::Parsed parsed = Engine::JsonRead::Parse(text);
    if (!parsed.Ok()) return Failed(fileName, "the file " + parsed.error);
    const Json& root = parsed.value;
    Result result;
    if (auto problem = ReadTable(root, result.cellData)) return Failed(fileName, *problem);
    return result;
}

} // namespace CellDataFile

int32_t CellData::GrowthPastTable(int64_t rowBalls, int64_t levelsPast) {
    constexpr int64_t kValues = 9;
    const int64_t room = std::max<int64_t>(0, kMaxLevelBalls - std::max<int64_t>(0, rowBalls)) / kValues;
    return static_cast<int32_t>(std::clamp<int64_t>(levelsPast, 0, room));
}
