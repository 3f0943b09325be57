#pragma once
// Asset bundles: files in the streaming-assets folder that name resources.
//
// A bundle file is a JSON object whose "assets" object maps each asset name of the bundle to
// the resource path it stands for:
//   { "assets": { "UI": "Prefabs/UI/Prompt", "Click": "Sounds/Click" } }
// Loading an asset of a bundle loads that path from the resources registry of the current
// world. A missing or malformed bundle logs one error naming the file and gives no bundle.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace Engine {

class GameObject;

class AssetBundle {
public:
    // Null, with an error logged, when the file is missing or not a bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);
    // Null, with an error logged, when `text` is not a bundle; `source` names it in the error.
    static std::shared_ptr<AssetBundle> LoadFromText(std::string_view text, std::string source);

    // The bundle's file name.
    const std::string& Name() const { return name; }
    // True until Unload(); an unloaded bundle holds no assets.
    bool IsLoaded() const { return loaded; }
    void Unload();

    bool Contains(std::string_view assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    // Null when the bundle has no such asset or its resource is not registered.
    GameObject* LoadTemplate(std::string_view assetName) const;
    template <class T> std::shared_ptr<T> LoadAsset(std::string_view assetName) const {
        const std::string* path = PathOf(assetName);
        return path ? Resources::Current().Load<T>(*path) : nullptr;
    }

private:
    const std::string* PathOf(std::string_view assetName) const;

    std::string name;
    std::map<std::string, std::string, std::less<>> paths; // asset name → resource path
    bool loaded = true;
};

// The folder the bundle files are read from. Hosts set it; it is configuration, so
// ResetAllStatics() keeps it.
namespace StreamingAssets {

// "assets/StreamingAssets" (from the working folder) until a host sets another.
std::filesystem::path Folder();
// An empty path goes back to the default.
void SetFolder(std::filesystem::path folder);

// True for a relative file name made of plain segments ("Prefabs.assetbundle",
// "ui/Panels.assetbundle"): no absolute paths, no "." or ".." segments, no empty segments and
// no backslashes, so a name can never reach outside the folder.
bool IsSafeName(std::string_view fileName);
// The bundle in the file `fileName` of the folder. An unsafe name is refused with an error
// and never touches the file system.
std::shared_ptr<AssetBundle> LoadBundle(std::string_view fileName);

} // namespace StreamingAssets

} // namespace Engine
