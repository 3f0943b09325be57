/*
 * Finds the graphics under a screen point by walking the draw list backwards. Both entry points
 * share HitsTopFirst and differ only in the canvases they accept: Raycast takes its own canvas,
 * RaycastAllCanvases those that CastingCanvases picked from the same list. The list is built anew
 * for each call, so nothing is kept between casts.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {
namespace {

template <class Accepts>
std::vector<RaycastResult> HitsTopFirst(const std::vector<DrawnGraphic>& drawn, Vector2 screenPoint,
                                        Accepts acceptsCanvas) {
    std::vector<RaycastResult> hits;
    // The point in canvas space, converted once for each run of graphics of one root canvas.
    const Canvas* convertedFor = nullptr;
    Vector2 canvasPoint;
    auto contains = [&](const DrawnGraphic& entry) {
        // The converted point is reused until the root canvas changes; the null start value makes
        // the first tested entry convert it.
        if (entry.rootCanvas != convertedFor) {
            convertedFor = entry.rootCanvas;
            canvasPoint = entry.rootCanvas->ScreenToCanvas(screenPoint);
        }
        return entry.ContainsCanvasPoint(canvasPoint);
    };
    // The index is lowered after the comparison, so three entries are visited as 2, 1, 0 and an
    // empty list is not entered, although size_t cannot go below zero.
    for (size_t i = drawn.size(); i-- > 0;) {
        const DrawnGraphic& entry = drawn[i];
        // The flag and canvas tests come first, so a rejected entry costs no point conversion or
        // rectangle test.
        if (!entry.graphic->raycastTarget || !entry.blocksRaycasts || !acceptsCanvas(entry.canvas) ||
            !contains(entry))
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

// The drawn canvases with a casting ray caster. A ray caster casts into the canvas on its own
// object, so only the objects of the drawn canvases need a look, not the whole world.
std::vector<const Canvas*> CastingCanvases(const std::vector<DrawnGraphic>& drawn) {
    std::vector<const Canvas*> seen;
    std::vector<const Canvas*> casting;
    for (const DrawnGraphic& entry : drawn) {
        if (std::find(seen.begin(), seen.end(), entry.canvas) != seen.end()) continue;
        // Canvases without a casting ray caster are noted too, so their other graphics do not
        // repeat the component search.
        seen.push_back(entry.canvas);
        for (const GraphicRaycaster* raycaster : entry.canvas->gameObject->GetComponents<GraphicRaycaster>())
            if (Casting(*raycaster) && raycaster->GetCanvas() == entry.canvas) {
                casting.push_back(entry.canvas);
                // One casting ray caster is enough; going on could list the canvas twice.
                break;
            }
    }
    return casting;
}

} // namespace

// Unlike Graphic::GetCanvas, this does not search the parents.
Canvas* GraphicRaycaster::GetCanvas() const {
    Canvas* canvas = gameObject->GetComponent<Canvas>();
    return canvas && canvas->IsEnabled() ? canvas : nullptr;
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    if (!Casting(*this)) return {};
    const Canvas* own = GetCanvas();
    return HitsTopFirst(GraphicsInDrawOrder(*gameObject->world), screenPoint,
                        [own](const Canvas* canvas) { return canvas == own; });
}

std::vector<RaycastResult> RaycastAllCanvases(const World& world, Vector2 screenPoint) {
    const std::vector<DrawnGraphic> drawn = GraphicsInDrawOrder(world);
    const std::vector<const Canvas*> casting = CastingCanvases(drawn);
    if (casting.empty()) return {};
    return HitsTopFirst(drawn, screenPoint, [&](const Canvas* canvas) {
        return std::find(casting.begin(), casting.end(), canvas) != casting.end();
    });
}

} // namespace Engine
