#pragma once
// Reading JSON the game did not write itself (the save, tables, layouts, scenarios): a text
// nested deeper than kMaxDepth is refused before it is parsed, so that no input can exhaust
// the stack, and a file that cannot be read is told apart from one that is not JSON.
//
//   Engine::JsonRead::Parsed parsed = Engine::JsonRead::Parse(text);
//   if (!parsed.Ok()) return parsed.error;   // "is not JSON", "is nested deeper than 64 levels"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::JsonRead {

// Far beyond any file of the game (they nest four or five levels).
inline constexpr int kMaxDepth = 64;
// The largest file read: a device or a pipe that never ends is not read on without end.
inline constexpr size_t kMaxFileBytes = size_t{64} << 20;

// The problem with the nesting of `text` ("is nested deeper than 64 levels"), or nothing.
// Brackets inside strings do not count; the text need not be valid JSON.
std::optional<std::string> CheckDepth(std::string_view text, int maxDepth = kMaxDepth);

template <class Json> struct BasicParsed {
    Json value;        // discarded when the text was refused
    std::string error; // empty when the text was read; else what is wrong, as "is not JSON"
    bool Ok() const { return error.empty(); }
};
using Parsed = BasicParsed<nlohmann::json>;
using OrderedParsed = BasicParsed<nlohmann::ordered_json>;

Parsed Parse(std::string_view text, int maxDepth = kMaxDepth);
OrderedParsed ParseOrdered(std::string_view text, int maxDepth = kMaxDepth);

// The whole file as text; nothing, with the reason in `error` ("cannot be read: No such file
// or directory", "is a directory", "is larger than 64 MB"), when it cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error);

// ReadText then Parse; the error names no file (the caller does).
Parsed ParseFile(const std::filesystem::path& file, int maxDepth = kMaxDepth);

} // namespace Engine::JsonRead
