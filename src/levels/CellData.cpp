#include "levels/CellData.h"

#include "frame/AssetsFolder.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <variant>

namespace CellDataFile {
namespace {

using Json = nlohmann::json;

constexpr double kNoLimit = -std::numeric_limits<double>::infinity();

// One key of a record, the member it fills and the smallest value that makes sense for it.
template <class Record> struct Field {
    const char* key;
    std::variant<int32_t Record::*, float Record::*> member;
    double least = kNoLimit;
};

using Item = CellData::Item;

const Field<Item> kItemFields[] = {
    {"levNo", &Item::levNo},
    {"startAmount", &Item::startAmount, 0},
    {"startSpeed", &Item::startSpeed, 0},
    {"startperiod", &Item::startperiod, 0},
    {"totalAmount", &Item::totalAmount},
    {"initDistance", &Item::initDistance, 0},
    {"period", &Item::period, 0},
    {"data_2", &Item::data_2, 0},
    {"data_4", &Item::data_4, 0},
    {"data_8", &Item::data_8, 0},
    {"data_16", &Item::data_16, 0},
    {"data_32", &Item::data_32, 0},
    {"data_64", &Item::data_64, 0},
    {"data_128", &Item::data_128, 0},
    {"data_256", &Item::data_256, 0},
    {"data_512", &Item::data_512, 0},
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
    {"forezenNo", &CellData::forezenNo, 2},
    {"fireNo", &CellData::fireNo, 2},
    {"lightingNo", &CellData::lightingNo, 2},
    {"arrayNo", &CellData::arrayNo, 2},
    {"bombNo", &CellData::bombNo, 2},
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
        const std::string name = where + key;
        const Field<Record>* field = nullptr;
        for (const Field<Record>& candidate : fields)
            if (key == candidate.key) field = &candidate;
        if (!field) return Quoted(name) + " is not a field of the level table";
        std::optional<std::string> problem = std::visit(
            [&](auto member) -> std::optional<std::string> {
                if (auto wrong = ReadNumber(value, record.*member)) return wrong;
                if (static_cast<double>(record.*member) < field->least)
                    return "is below " + std::to_string(static_cast<int>(field->least));
                return std::nullopt;
            },
            field->member);
        if (problem) return Quoted(name) + " " + *problem;
    }
    return std::nullopt;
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
        if (auto problem = ReadRecord(row, table.m_Items.emplace_back(), kItemFields, where + "."))
            return problem;
    }
    return std::nullopt;
}

Result Failed(std::string_view fileName, const std::string& problem) {
    return {CellData{}, "Level table " + std::string(fileName) + ": " + problem};
}

} // namespace

Result Load() {
    return ReadFile(Frame::AssetsFolder() / (std::string(kResourcePath) + ".json"));
}

Result ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failed(file.string(), "the file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ReadText(text.str(), file.string());
}

Result ReadText(std::string_view text, std::string_view fileName) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return Failed(fileName, "the file is not JSON");
    Result result;
    if (auto problem = ReadTable(root, result.cellData)) return Failed(fileName, *problem);
    return result;
}

} // namespace CellDataFile
