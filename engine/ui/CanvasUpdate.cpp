#include "engine/ui/CanvasUpdate.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UINodeLookup.h"

namespace Engine {
namespace {

// What a tree's layout read and left, as words in walk order: written after a layout, then
// read back in the same order the next frame to tell whether anything has changed. Values go
// in bit for bit, so that only the very same inputs count as unchanged.
class Record {
public:
    Record(std::vector<uint32_t>& words, bool checking) : words(words), checking(checking) {}

    // False, when checking, at the first word that differs.
    bool Note(uint32_t word) {
        if (!checking) {
            words.push_back(word);
            return true;
        }
        if (at >= words.size() || words[at] != word) return false;
        ++at;
        return true;
    }
    bool Note(float value) { return Note(std::bit_cast<uint32_t>(value)); }
    bool Note(int value) { return Note(static_cast<uint32_t>(value)); }
    bool Note(bool value) { return Note(static_cast<uint32_t>(value ? 1 : 0)); }
    bool Note(const void* pointer) {
        const auto bits = reinterpret_cast<uintptr_t>(pointer);
        return Note(static_cast<uint32_t>(bits)) && Note(static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
    }
    bool Note(Vector2 v) { return Note(v.x) && Note(v.y); }
    bool Note(Vector3 v) { return Note(v.x) && Note(v.y) && Note(v.z); }
    bool Note(Quaternion q) { return Note(q.x) && Note(q.y) && Note(q.z) && Note(q.w); }
    // The words in order, as that many Note calls would take them, checked together (from
    // registers: words stored one by one and read back as a block would wait on each other).
    template <class... Words> bool NoteAll(Words... all) {
        if (!checking) {
            (words.push_back(all), ...);
            return true;
        }
        constexpr size_t kCount = sizeof...(Words);
        if (words.size() - at < kCount) return false;
        if (Differ(words.data() + at, std::make_index_sequence<kCount>(), all...) != 0) return false;
        at += kCount;
        return true;
    }
    // Every word was read back.
    bool Complete() const { return at == words.size(); }

private:
    template <size_t... I, class... Words>
    static uint32_t Differ(const uint32_t* kept, std::index_sequence<I...>, Words... all) {
        return ((kept[I] ^ all) | ...);
    }

    std::vector<uint32_t>& words;
    bool checking;
    size_t at = 0;
};

// What placing a root canvas reads (Canvas::DriveRootNode): the screen, the scaler, the camera
// it may face, and where its transform stands in the world.
bool NoteRootCanvas(const Canvas& canvas, Record& record) {
    if (!record.Note(Screen::Width()) || !record.Note(Screen::Height())) return false;
    if (const auto* scaler = canvas.gameObject->GetComponent<CanvasScaler>())
        if (!record.Note(scaler->IsEnabled()) || !record.Note(static_cast<int>(scaler->uiScaleMode)) ||
            !record.Note(scaler->scaleFactor) || !record.Note(scaler->referenceResolution) ||
            !record.Note(scaler->matchWidthOrHeight))
            return false;
    if (!record.Note(static_cast<int>(canvas.renderMode)) || !record.Note(canvas.planeDistance)) return false;
    const Camera* camera = canvas.worldCamera.Get();
    if (!record.Note(static_cast<const void*>(camera))) return false;
    if (camera != nullptr) {
        const Transform& eye = *camera->transform;
        if (!record.Note(eye.IsChildOf(canvas.transform)) || !record.Note(eye.Position()) ||
            !record.Note(eye.Rotation()) || !record.Note(camera->orthographic) ||
            !record.Note(camera->orthographicSize) || !record.Note(camera->fieldOfView))
            return false;
    }
    const Transform& place = *canvas.transform;
    const Transform* parent = place.Parent();
    return record.Note(place.LocalScale()) && record.Note(place.Rotation()) && record.Note(place.Position()) &&
           record.Note(parent ? parent->LossyScale() : Vector3::One());
}

// What the layout reads and leaves of one node: whether its canvas is on (its own placing and
// its descendants' depend on it), and its rectangle's fields with the place of its transform.
bool NoteNode(const UINode& node, Record& record) {
    if (node.canvas != nullptr && !record.Note(node.canvas->IsEnabled())) return false;
    const RectTransform* rect = node.rect;
    if (rect == nullptr) return true;
    if (node.canvas != nullptr && node.canvas->IsEnabled() && node.canvas->IsRootCanvas() &&
        !NoteRootCanvas(*node.canvas, record))
        return false;
    // Plain fields, read whole whether or not an earlier one has changed.
    const Vector3 local = rect->transform->LocalPosition();
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    return record.NoteAll(bits(rect->anchorMin.x), bits(rect->anchorMin.y), bits(rect->anchorMax.x),
                          bits(rect->anchorMax.y), bits(rect->offsetMin.x), bits(rect->offsetMin.y),
                          bits(rect->offsetMax.x), bits(rect->offsetMax.y), bits(rect->pivot.x), bits(rect->pivot.y),
                          bits(local.x), bits(local.y));
}

// The layout of one tree, parents before children; notes each node with a rectangle or a
// canvas once it is laid out, and keeps it in `noted`. `reusable` turns false at a node with
// layout components.
void UpdateTree(GameObject& object, Rect parentRect, Record& record, std::vector<UINode>& noted, bool& reusable) {
    if (!object.ActiveSelf()) return;
    Rect rect;
    const UINode node = UINodeOf(object);
    if (node.rect != nullptr) {
        if (node.hasLayout) {
            reusable = false;
            for (Slider* slider : object.GetComponents<Slider>())
                if (slider->IsEnabled()) slider->UpdateVisuals();
            for (ContentSizeFitter* fitter : object.GetComponents<ContentSizeFitter>())
                if (fitter->IsEnabled()) fitter->SetLayout();
            for (HorizontalOrVerticalLayoutGroup* group :
                 object.GetComponents<HorizontalOrVerticalLayoutGroup>())
                if (group->IsEnabled()) group->SetLayout();
        }
        rect = node.rect->RefreshAgainst(parentRect);
    }
    if (reusable && (node.rect != nullptr || node.canvas != nullptr)) {
        NoteNode(node, record);
        noted.push_back(node);
    }
    for (Transform* child : object.transform->Children())
        UpdateTree(*child->gameObject, rect, record, noted, reusable);
}

// The record read back over the nodes noted, in the same order: true when each still reads
// as noted. Under the same tree stamp the nodes are those the walk would visit.
bool Unchanged(const std::vector<UINode>& noted, Record& record) {
    for (const UINode& node : noted)
        if (!NoteNode(node, record)) return false;
    return record.Complete();
}

} // namespace

void UpdateCanvases(World& world) {
    EventSystem* events = world.FindSystem<EventSystem>();
    if (events == nullptr) return; // no canvas has woken
    UpdateCanvases(events->Canvases());
}

void UpdateCanvases(CanvasRegistry& registry) {
    for (GameObject* root : registry.Roots()) {
        CanvasRegistry::Layout& last = registry.LayoutOf(*root);
        // The same stamp: the same objects in the same places, with the same components and
        // active flags; then the record tells whether any value the layout reads has moved.
        if (last.reusable && last.treeStamp == root->TreeStamp()) {
            Record check(last.record, true);
            if (Unchanged(last.nodes, check)) continue;
        }
        const uint64_t stampBefore = root->TreeStamp();
        last.record.clear();
        last.nodes.clear();
        Record record(last.record, false);
        bool reusable = true;
        UpdateTree(*root, {}, record, last.nodes, reusable);
        // A layout that changed the tree itself is not taken as a record of it.
        last.reusable = reusable && root->TreeStamp() == stampBefore;
        last.treeStamp = root->TreeStamp();
        if (!last.reusable) {
            last.record.clear();
            last.nodes.clear();
        }
    }
    registry.DropUnused();
}

} // namespace Engine
