#pragma once
// What was made of a data file's text, kept by the file's name and given again only while the
// file holds exactly the same text: data read at every level start is parsed once, and an
// edited file is parsed afresh. Safe to share between threads.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

template <class Value> class ParsedTextCache {
public:
    // The value made of `text` under `name`, if that is what was kept.
    std::optional<Value> Find(std::string_view name, std::string_view text) const {
        const std::lock_guard<std::mutex> lock(guard);
        const auto found = kept.find(name);
        if (found == kept.end() || found->second.first != text) return std::nullopt;
        return found->second.second;
    }

    // Keeps `value` as what `text` under `name` makes, in place of what was kept before.
    void Keep(std::string name, std::string text, Value value) {
        const std::lock_guard<std::mutex> lock(guard);
        kept.insert_or_assign(std::move(name),
                              std::pair<std::string, Value>(std::move(text), std::move(value)));
    }

private:
    mutable std::mutex guard;
    std::map<std::string, std::pair<std::string, Value>, std::less<>> kept;
};

} // namespace Engine
