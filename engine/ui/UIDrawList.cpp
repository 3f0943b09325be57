/*
 * Flattens the canvas trees into one sorted list of graphics. Walk::Visit passes an Inherited
 * state down from parent to child, laying out rectangles as it goes because each is placed against
 * its parent's, and AddGraphics records that state for each enabled graphic. GraphicsInDrawOrder
 * then sorts the entries and numbers them. One index counter runs across the roots, which lets
 * canvases of equal order fall back to hierarchy order.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/core/World.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UINodeLookup.h"

namespace Engine {
namespace {

// What a node passes on to its children.
struct Inherited {
    Canvas* canvas = nullptr;
    Canvas* rootCanvas = nullptr;
    const Canvas* sorting = nullptr;
    int sortingIndex = 0;
    float alpha = 1;
    bool blocksRaycasts = true;
    Rect rect;                                  // the parent's rectangle (empty without one)
    Matrix4x4 toCanvas = Matrix4x4::Identity(); // the parent's local space to canvas space
};

// Carries the sort keys that DrawnGraphic does not; they are dropped once the list is in order.
struct Entry {
    DrawnGraphic drawn;
    int overlay;     // 0 camera, 1 overlay
    int canvasIndex; // hierarchy index of the sorting canvas
};

void ApplyGroups(const GameObject& object, Inherited& state) {
    const std::vector<CanvasGroup*> groups = object.GetComponents<CanvasGroup>();
    // Resets come in a pass of their own so that the order of the components does not matter. With
    // 0.5 inherited and groups of 0.8 and 0.9, the second ignoring parents, alpha is 0.72; a
    // single pass would lose the 0.8.
    for (const CanvasGroup* group : groups)
        if (group->IsEnabled() && group->ignoreParentGroups) {
            state.alpha = 1;
            state.blocksRaycasts = true;
        }
    for (const CanvasGroup* group : groups)
        if (group->IsEnabled()) {
            state.alpha *= group->alpha;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
}

struct Walk {
    std::vector<Entry>& entries;
    int nextIndex = 0;

    // The state is taken by value, so what a node changes reaches its descendants but not its
    // siblings.
    void Visit(const GameObject& object, Inherited state) {
        // An inactive object takes its whole subtree out of the walk.
        if (!object.ActiveSelf()) return;
        const int index = nextIndex++;
        const UINode node = UINodeOf(object);
        bool isRootCanvas = false;
        if (Canvas* own = node.canvas; own && own->IsEnabled()) {
            // Must be read before rootCanvas is set, as it tells the outermost enabled canvas from
            // nested ones.
            isRootCanvas = state.rootCanvas == nullptr;
            if (isRootCanvas) state.rootCanvas = own;
            state.canvas = own;
            // A nested canvas that does not sort by itself keeps the outer sorting canvas, so its
            // graphics stay in hierarchy order among that canvas's own.
            if (own->SortingCanvas() == own) {
                state.sorting = own;
                state.sortingIndex = index;
            }
        }
        // Comes before the canvas test, so a group above the first canvas still fades what lies
        // inside it.
        if (node.hasCanvasGroups) ApplyGroups(object, state);
        if (state.canvas == nullptr) { // nothing is drawn above the first canvas
            for (const Transform* child : object.transform->Children())
                Visit(*child->gameObject, state);
            return;
        }
        // A node without a RectTransform hands its children an empty rectangle to be laid out
        // against.
        state.rect = node.rect ? node.rect->RefreshAgainst(state.rect) : Rect{};
        const Transform& place = *object.transform;
        // Canvas space begins at the root canvas, so its own transform is left out. Below it, the
        // node's matrix goes on the right: a point passes into the parent's space first, then on
        // to the canvas.
        state.toCanvas = isRootCanvas
                             ? Matrix4x4::Identity()
                             : state.toCanvas * Matrix4x4::TRS(place.LocalPosition(), place.LocalRotation(),
                                                               place.LocalScale());
        // Added before the children are visited, so a parent is drawn beneath them.
        if (node.hasGraphics) AddGraphics(object, state);
        for (const Transform* child : place.Children())
            Visit(*child->gameObject, state);
    }

    // Depth goes in as 0 because the final place is known only after sorting.
    void AddGraphics(const GameObject& object, const Inherited& state) {
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->IsEnabled())
                entries.push_back({{graphic, state.canvas, state.rootCanvas, state.sorting->sortingOrder,
                                    state.alpha, state.blocksRaycasts, state.rect, state.toCanvas, 0},
                                   state.rootCanvas->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0,
                                   state.sortingIndex});
    }
};

} // namespace

bool DrawnGraphic::Contains(Vector2 screenPoint) const {
    return ContainsCanvasPoint(rootCanvas->ScreenToCanvas(screenPoint));
}

// A point that cannot be converted to local space counts as outside.
bool DrawnGraphic::ContainsCanvasPoint(Vector2 canvasPoint) const {
    Vector2 local;
    return RectTransform::CanvasPointToLocal(localToCanvas, canvasPoint, local) && rect.Contains(local);
}

std::vector<DrawnGraphic> GraphicsInDrawOrder(const World& world) {
    std::vector<Entry> entries;
    Walk walk{entries};
    // Only trees with a canvas draw anything (nothing above the first canvas is drawn).
    if (EventSystem* events = world.FindSystem<EventSystem>())
        for (const GameObject* root : events->Canvases().Roots())
            walk.Visit(*root, {});
    // Overlay is the first key, so an overlay canvas of order 0 still draws after a camera canvas
    // of order 5. The sort must be stable: graphics of one sorting canvas have equal keys and rely
    // on the order of the walk.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.overlay, a.drawn.sortingOrder, a.canvasIndex) <
               std::tie(b.overlay, b.drawn.sortingOrder, b.canvasIndex);
    });
    std::vector<DrawnGraphic> ordered;
    ordered.reserve(entries.size());
    for (const Entry& entry : entries) {
        ordered.push_back(entry.drawn);
        ordered.back().depth = static_cast<int>(ordered.size()) - 1;
    }
    return ordered;
}

} // namespace Engine
