/*
 * Builds the two draw orders, each by filtering what the world holds and then sorting stably. For
 * renderers, the sort keys are worked out once into entries, so comparisons need no layer lookup
 * or distance, and the bare pointers are copied out at the end. The results are fresh vectors of
 * pointers to objects they do not own.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"

namespace Engine {

std::vector<Camera*> CamerasInDrawOrder(const World& world) {
    std::vector<Camera*> cameras = Camera::AllIn(world);
    std::erase_if(cameras, [](const Camera* camera) {
        return !camera->IsEnabled() || !camera->gameObject->ActiveInHierarchy();
    });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

std::vector<Renderer*> RenderersInDrawOrder(const World& world, const Camera& camera) {
    struct Entry {
        Renderer* renderer;
        int layer;
        int order;
        int queue;
        float nearness; // larger is nearer, so that far ones sort first
    };
    const Vector3 eye = camera.transform->Position();
    const Vector3 forward = camera.transform->Forward();
    std::vector<Entry> entries;
    for (Renderer* renderer : Renderer::ActiveIn(world)) {
        // Layer 5 tests bit 5 of the mask. The & 31 keeps the shift below the mask's 32 bits,
        // where a larger one would be undefined.
        const bool inCullingMask = (camera.cullingMask >> (renderer->gameObject->layer & 31) & 1u) != 0;
        if (!renderer->IsVisible() || !inCullingMask) continue;
        const Vector3 offset = renderer->transform->Position() - eye;
        const float distance = camera.orthographic ? Vector3::Dot(offset, forward) : offset.Magnitude();
        // Negating the distance lets one ascending sort serve all keys: distances 10 and 4 become
        // -10 and -4, so the far one is drawn first.
        entries.push_back({renderer, SortingLayers::ValueOf(renderer->sortingLayerName),
                           renderer->sortingOrder, renderer->RenderQueue(), -distance});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.layer, a.order, a.queue, a.nearness) <
               std::tie(b.layer, b.order, b.queue, b.nearness);
    });
    std::vector<Renderer*> ordered;
    ordered.reserve(entries.size());
    for (const Entry& entry : entries)
        ordered.push_back(entry.renderer);
    return ordered;
}

} // namespace Engine
