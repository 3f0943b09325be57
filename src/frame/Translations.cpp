/*
 * Reads a translation table from a JSON file and keeps the parsed result for later calls. Load
 * only builds the path; ReadFile fetches the text, asks a cache that lives as long as the program,
 * and parses when the cache has nothing for it. ParseRows then turns the JSON into rows. Callers
 * get no separate failure signal, since an empty table is also what an empty list gives.
 */
#include "frame/Translations.h"

#include "engine/storage/JsonRead.h"

#include "engine/core/Log.h"
#include "engine/storage/ParsedTextCache.h"
#include "frame/AssetsFolder.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace Frame::TranslationAsset {
namespace {

// The rows of the table, or the reason they cannot be read.
std::optional<Translations> ParseRows(const nlohmann::json& root, std::string& problem) {
    const auto rows = root.is_object() ? root.find("array") : root.end();
    if (!root.is_object() || rows == root.end() || !rows->is_array()) {
        problem = "\"array\" is missing or not a list";
        return std::nullopt;
    }
    Translations table;
    // One bad row rejects the whole table, the good rows before it included.
    for (size_t i = 0; i < rows->size(); ++i) {
        const nlohmann::json& row = (*rows)[i];
        // The quote opened here is closed by the message that uses it: a row 2 without EN gives
        // "array[2].EN" is missing or not a text.
        const std::string where = "\"array[" + std::to_string(i) + "]";
        if (!row.is_object()) {
            problem = where + "\" is not an object";
            return std::nullopt;
        }
        Translation& translation = table.array.emplace_back();
        for (auto [key, text] : {std::pair{"CN", &translation.CN}, std::pair{"EN", &translation.EN}}) {
            const auto value = row.find(key);
            if (value == row.end() || !value->is_string()) {
                problem = where + "." + key + "\" is missing or not a text";
                return std::nullopt;
            }
            *text = value->get<std::string>();
        }
    }
    return table;
}

} // namespace

Translations Load(std::string_view resourcePath) {
    return ReadFile(AssetsFolder() / (std::string(resourcePath) + ".json"));
}

Translations ReadFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) {
        Engine::Log::Error("Translation table " + file.string() + " cannot be read; texts stay untranslated");
        return {};
    }
    // The game loads the table at boot and at every level start (a table that could not be
    // read is not kept, so it is told every time).
    static Engine::ParsedTextCache<Translations> kept;
    const std::string name = file.string();
    // The lookup takes the text as well as the name, so the file is read on every call, even when
    // its table is kept.
    if (std::optional<Translations> known = kept.Find(name, *text)) return std::move(*known);
    const Engine::JsonRead::Parsed parsed = Engine::JsonRead::Parse(*text);
    // Holds the parser's reason in case parsing failed; ParseRows overwrites it when the rows are
    // at fault.
    std::string problem = "the file " + parsed.error;
    std::optional<Translations> table = parsed.Ok() ? ParseRows(parsed.value, problem) : std::nullopt;
    if (!table) {
        Engine::Log::Error("Translation table " + file.string() + ": " + problem +
                           "; texts stay untranslated");
        return {};
    }
    // Must come before the return, which moves the rows out of `table`.
    kept.Keep(name, *text, *table);
    return std::move(*table);
}

} // namespace Frame::TranslationAsset
