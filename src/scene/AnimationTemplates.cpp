#include "scene/AnimationTemplates.h"

#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/JsonRead.h"
#include "engine/storage/ParsedTextCache.h"
#include "frame/AssetsFolder.h"

namespace AnimationTemplates {
namespace {

std::filesystem::path FileOf(std::string_view name) {
    return Frame::AssetsFolder() / kFolder / (std::string(name) + ".json");
}

// Read machines by file: they never change once read, so every world shares them.
std::map<std::string, std::shared_ptr<const Engine::AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Engine::AnimatorController>, std::less<>> cache;
    return cache;
}

} // namespace

Engine::AnimatorFile Read(std::string_view name) {
    const std::filesystem::path file = FileOf(name);
    std::string error;
    const std::optional<std::string> text = Engine::JsonRead::ReadText(file, error);
    if (!text) return Engine::ReadAnimatorFile(file); // which names the problem
    // The check reads every file at every start.
    static Engine::ParsedTextCache<Engine::AnimatorFile> kept;
    const std::string key = file.string();
    if (std::optional<Engine::AnimatorFile> known = kept.Find(key, *text)) return std::move(*known);
    Engine::AnimatorFile read = Engine::ReadAnimatorText(*text, key);
    kept.Keep(key, *text, read);
    return read;
}

std::shared_ptr<const Engine::AnimatorController> Load(std::string_view name) {
    const std::string file = FileOf(name).string();
    auto& cache = Cache();
    if (const auto found = cache.find(file); found != cache.end()) return found->second;
    Engine::AnimatorFile read = Read(name);
    if (!read.Ok()) {
        Engine::Log::Error(read.error);
        read.controller = std::make_shared<Engine::AnimatorController>();
    }
    return cache[file] = read.controller;
}

std::string CheckAll() {
    for (std::string_view name : kAll) {
        Engine::AnimatorFile read = Read(name);
        if (!read.Ok()) return read.error;
        // The check has read the machine: Load takes it from here rather than reading it again.
        Cache().try_emplace(FileOf(name).string(), std::move(read.controller));
    }
    return {};
}

} // namespace AnimationTemplates
