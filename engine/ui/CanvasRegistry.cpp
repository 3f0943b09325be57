/*
 * Tracks the canvases of a world through handles and turns them into a sorted list of distinct
 * tree roots. It also stores one layout record per root id. A layout pass asks for each root's
 * record, which marks it used, and then calls DropUnused to discard the rest.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void CanvasRegistry::Add(Canvas* canvas) {
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.emplace_back(canvas);
}

void CanvasRegistry::Remove(const Canvas* canvas) {
    // Handles whose canvas is already gone are swept out too.
    std::erase_if(canvases, [&](const Handle<Canvas>& known) { return !known || known.Get() == canvas; });
}

std::vector<GameObject*> CanvasRegistry::Roots() {
    std::erase_if(canvases, [](const Handle<Canvas>& known) { return !known; });
    std::vector<GameObject*> roots;
    for (const Handle<Canvas>& canvas : canvases) {
        // Two canvases in one tree lead to the same root, which is listed once.
        GameObject* root = canvas->transform->Root()->gameObject;
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // The world keeps its objects in creation order, and instance ids grow with creation.
    std::sort(roots.begin(), roots.end(),
              [](const GameObject* a, const GameObject* b) { return a->InstanceId() < b->InstanceId(); });
    return roots;
}

CanvasRegistry::Layout& CanvasRegistry::LayoutOf(const GameObject& root) {
    for (Layout& layout : layouts)
        if (layout.rootId == root.InstanceId()) {
            layout.used = true;
            return layout;
        }
    // Growing the vector can move the records, so a returned reference holds only until the next
    // call that adds or drops one.
    Layout& made = layouts.emplace_back();
    made.rootId = root.InstanceId();
    made.used = true;
    return made;
}

void CanvasRegistry::DropUnused() {
    std::erase_if(layouts, [](const Layout& layout) { return !layout.used; });
    for (Layout& layout : layouts)
        layout.used = false;
}

} // namespace Engine
