/*
 * Files raw template pointers and shared assets in two maps by path and answers exact and folder
 * look-ups, without owning the templates, so a registered object must outlive its entry.
 */
#include "engine/resources/Resources.h"

#include "engine/core/World.h"

namespace Engine {

void Resources::RegisterTemplate(std::string path, GameObject* templateObject) {
    // A path registered again takes the new pointer; the old object is not deleted.
    templates[std::move(path)] = templateObject;
}

GameObject* Resources::LoadTemplate(std::string_view path) const {
    auto it = templates.find(path);
    return it == templates.end() ? nullptr : it->second;
}

std::vector<GameObject*> Resources::LoadAllTemplates(std::string_view folder) const {
    std::vector<GameObject*> found;
    for (const auto& [path, object] : templates)
        if (InFolder(path, folder)) found.push_back(object);
    return found;
}

bool Resources::Contains(std::string_view path) const {
    return templates.find(path) != templates.end() || assets.find(path) != assets.end();
}

void Resources::Clear() {
    templates.clear();
    assets.clear();
}

bool Resources::InFolder(std::string_view path, std::string_view folder) {
    if (folder.empty()) return true;
    if (!path.starts_with(folder)) return false;
    // The prefix must be followed by the end of the path or a slash: folder "UI/Icon" refuses
    // "UI/Icons/A", whose next character is 's'.
    return folder.back() == '/' || path.size() == folder.size() || path[folder.size()] == '/';
}

Resources& Resources::Current() {
    return World::Current().resources;
}

} // namespace Engine
