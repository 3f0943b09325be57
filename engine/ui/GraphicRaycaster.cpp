#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {
namespace {

template <class Accepts>
std::vector<RaycastResult> HitsTopFirst(const World& world, Vector2 screenPoint, Accepts acceptsCanvas) {
    const std::vector<DrawnGraphic> drawn = GraphicsInDrawOrder(world);
    std::vector<RaycastResult> hits;
    for (size_t i = drawn.size(); i-- > 0;) {
        const DrawnGraphic& entry = drawn[i];
        if (!entry.graphic->raycastTarget || !entry.blocksRaycasts || !acceptsCanvas(entry.canvas) ||
            !entry.Contains(screenPoint))
            continue;
        hits.push_back({entry.graphic->gameObject, entry.graphic, entry.canvas, entry.sortingOrder,
                        entry.depth, screenPoint});
    }
    return hits;
}

bool Casting(const GraphicRaycaster& raycaster) {
    return raycaster.IsActiveAndEnabled() && !raycaster.gameObject->IsTemplate() &&
           raycaster.GetCanvas() != nullptr;
}

} // namespace

Canvas* GraphicRaycaster::GetCanvas() const {
    Canvas* canvas = gameObject->GetComponent<Canvas>();
    return canvas && canvas->IsEnabled() ? canvas : nullptr;
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    if (!Casting(*this)) return {};
    const Canvas* own = GetCanvas();
    return HitsTopFirst(*gameObject->world, screenPoint,
                        [own](const Canvas* canvas) { return canvas == own; });
}

std::vector<RaycastResult> RaycastAllCanvases(const World& world, Vector2 screenPoint) {
    std::vector<const Canvas*> casting;
    for (const GraphicRaycaster* raycaster : world.FindObjectsOfType<GraphicRaycaster>())
        if (Casting(*raycaster)) casting.push_back(raycaster->GetCanvas());
    if (casting.empty()) return {};
    return HitsTopFirst(world, screenPoint, [&](const Canvas* canvas) {
        return std::find(casting.begin(), casting.end(), canvas) != casting.end();
    });
}

} // namespace Engine
