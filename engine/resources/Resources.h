#pragma once
// The resources registry: templates and assets by resource path ("Prefabs/FX/BZ").
//
// Content code registers templates (objects made with World::CreateTemplate) and assets of
// any type; the game loads them by path and clones templates into the scene.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class GameObject;

class Resources {
public:
    void RegisterTemplate(std::string path, GameObject* templateObject);
    template <class T> void RegisterAsset(std::string path, std::shared_ptr<T> asset) {
        assets.insert_or_assign(std::move(path), Asset{std::type_index(typeid(T)), std::move(asset)});
    }

    // Null when nothing is registered under the path.
    GameObject* LoadTemplate(std::string_view path) const;
    template <class T> std::shared_ptr<T> Load(std::string_view path) const {
        auto it = assets.find(path);
        if (it == assets.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.asset);
    }

    // Every template, or every asset of a type, whose path starts with `folder`, by path.
    std::vector<GameObject*> LoadAllTemplates(std::string_view folder = {}) const;
    template <class T> std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder = {}) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& [path, entry] : assets)
            if (entry.type == std::type_index(typeid(T)) && InFolder(path, folder))
                found.push_back(std::static_pointer_cast<T>(entry.asset));
        return found;
    }

    bool Contains(std::string_view path) const;
    void Clear();

    // The registry of the current world.
    static Resources& Current();
    // "Prefabs/FX/BZ" lies in "Prefabs/FX" and in "Prefabs/FX/", not in "Prefabs/F".
    static bool InFolder(std::string_view path, std::string_view folder);

private:
    struct Asset {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    std::map<std::string, GameObject*, std::less<>> templates;
    std::map<std::string, Asset, std::less<>> assets;
};

} // namespace Engine
