#include "scene/AnimationTemplates.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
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
    return Engine::ReadAnimatorFile(FileOf(name));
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
