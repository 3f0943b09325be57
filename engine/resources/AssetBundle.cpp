/*
 * Reads a JSON bundle into a map from asset name to resource path, and finds the folder such files
 * come from. LoadBundle() checks the name and joins it to the folder, LoadFromFile() reads the
 * text, and LoadFromText() checks and stores the entries. The bundle holds paths only: each load
 * looks its path up and asks the current resources registry for it.
 */
#include "engine/resources/AssetBundle.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/JsonRead.h"

namespace Engine {
namespace {

constexpr const char* kDefaultFolder = "assets/StreamingAssets";

std::filesystem::path& HostFolder() {
    // Made on first use, so a host can set the folder even while other statics are still being set
    // up.
    static std::filesystem::path folder;
    return folder;
}

void LogBundleError(std::string_view source, std::string_view reason) {
    Log::Error("Asset bundle \"" + std::string(source) + "\": " + std::string(reason));
}

} // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code form gives false instead of throwing when the path cannot be examined. A
    // directory also ends here.
    if (!std::filesystem::is_regular_file(file, error)) {
        LogBundleError(file.string(), "no such file");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        LogBundleError(file.string(), "cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto bundle = LoadFromText(text.str(), file.string());
    // The full path served as the source so that errors show it; a loaded bundle keeps just the
    // last part as its name.
    if (bundle) bundle->name = file.filename().string();
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromText(std::string_view text, std::string source) {
    const JsonRead::Parsed parsed = JsonRead::Parse(text);
    if (!parsed.Ok()) {
        LogBundleError(source, parsed.error);
        return nullptr;
    }
    const nlohmann::json& root = parsed.value;
    // The order matters: the key is looked up only in an object, and the const operator[] needs
    // the key to exist.
    if (!root.is_object() || !root.contains("assets") || !root["assets"].is_object()) {
        LogBundleError(source, "field \"assets\" must be an object");
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    // One bad entry rejects the whole bundle, so callers never get a partly filled one. An empty
    // "assets" object is accepted and gives a bundle without assets.
    for (const auto& [assetName, path] : root["assets"].items()) {
        if (assetName.empty() || !path.is_string() || path.get_ref<const std::string&>().empty()) {
            LogBundleError(source, "field \"assets." + assetName + "\" must be a resource path");
            return nullptr;
        }
        bundle->paths.emplace(assetName, path.get<std::string>());
    }
    bundle->name = std::move(source);
    return bundle;
}

void AssetBundle::Unload() {
    loaded = false;
    // Clearing the paths is what makes later look-ups fail; they do not test the loaded flag.
    paths.clear();
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return PathOf(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : paths)
        names.push_back(entry.first);
    return names;
}

GameObject* AssetBundle::LoadTemplate(std::string_view assetName) const {
    const std::string* path = PathOf(assetName);
    return path ? Resources::Current().LoadTemplate(*path) : nullptr;
}

const std::string* AssetBundle::PathOf(std::string_view assetName) const {
    auto it = paths.find(assetName);
    // Points into the map, so it is good only until Unload() clears the entries.
    return it == paths.end() ? nullptr : &it->second;
}

namespace StreamingAssets {

std::filesystem::path Folder() {
    // An empty host folder stands for "not set", which is how setting an empty path restores the
    // default.
    return HostFolder().empty() ? std::filesystem::path(kDefaultFolder) : HostFolder();
}

void SetFolder(std::filesystem::path folder) {
    HostFolder() = std::move(folder);
}

bool IsSafeName(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '/' || fileName.find('\\') != std::string_view::npos ||
        fileName.find('\0') != std::string_view::npos)
        return false;
    while (true) {
        // For "ui/Panels.assetbundle" the first pass checks "ui" and the second the rest, where no
        // slash is left and the answer is true. "ui/" leaves an empty last segment and is refused.
        const size_t slash = fileName.find('/');
        const std::string_view segment = fileName.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        fileName.remove_prefix(slash + 1);
    }
}

std::shared_ptr<AssetBundle> LoadBundle(std::string_view fileName) {
    // Must come before the join below, because joining an absolute path would replace the folder
    // altogether.
    if (!IsSafeName(fileName)) {
        LogBundleError(fileName, "refused: not a plain file name in the streaming-assets folder");
        return nullptr;
    }
    return AssetBundle::LoadFromFile(Folder() / std::string(fileName));
}

} // namespace StreamingAssets

} // namespace Engine
