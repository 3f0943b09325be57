#include "engine/storage/JsonRead.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace Engine::JsonRead {
namespace {

template <class Json> BasicParsed<Json> ParseAs(std::string_view text, int maxDepth) {
    BasicParsed<Json> parsed{Json(Json::value_t::discarded), {}};
    if (std::optional<std::string> problem = CheckDepth(text, maxDepth)) {
        parsed.error = *problem;
        return parsed;
    }
    parsed.value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.value.is_discarded()) parsed.error = "is not JSON";
    return parsed;
}

} // namespace

std::optional<std::string> CheckDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return "is nested deeper than " + std::to_string(maxDepth) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

Parsed Parse(std::string_view text, int maxDepth) {
    return ParseAs<nlohmann::json>(text, maxDepth);
}

OrderedParsed ParseOrdered(std::string_view text, int maxDepth) {
    return ParseAs<nlohmann::ordered_json>(text, maxDepth);
}

std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    if (std::filesystem::is_directory(file, code)) {
        error = "is a directory";
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot be read: ") + (errno != 0 ? std::strerror(errno) : "unknown reason");
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return text;
}

Parsed ParseFile(const std::filesystem::path& file, int maxDepth) {
    std::string error;
    const std::optional<std::string> text = ReadText(file, error);
    if (!text) return {nlohmann::json(nlohmann::json::value_t::discarded), error};
    return Parse(*text, maxDepth);
}

} // namespace Engine::JsonRead
