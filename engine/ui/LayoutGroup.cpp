/*
 * Measures nodes and places children in rows or columns. The free PreferredSize and the group's
 * own call each other through ChildSize, so a nested group is measured from its innermost children
 * outwards. SetLayout then uses the same measurements to place the direct children, one axis at a
 * time; it does not lay out groups inside them. Nothing is cached, so each call measures again.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {
namespace {

float On(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

template <class T> const T* Enabled(const GameObject& object) {
    for (const T* component : object.GetComponents<T>())
        if (component->IsEnabled()) return component;
    return nullptr;
}

std::vector<RectTransform*> LaidOutChildren(const Transform& parent) {
    std::vector<RectTransform*> children;
    for (const Transform* child : parent.Children()) {
        const GameObject& object = *child->gameObject;
        auto* rect = object.GetComponent<RectTransform>();
        const auto* element = Enabled<LayoutElement>(object);
        if (object.ActiveSelf() && rect != nullptr && !(element && element->ignoreLayout))
            children.push_back(rect);
    }
    return children;
}

} // namespace

float PreferredSize(const RectTransform& rect, int axis) {
    const GameObject& object = *rect.gameObject;
    if (const auto* element = Enabled<LayoutElement>(object)) {
        const float own = axis == 0 ? element->preferredWidth : element->preferredHeight;
        // Zero counts as a set size; only a negative value falls through to the group or graphic.
        if (own >= 0) return own;
    }
    // Asked before the graphic, so a panel with both a background picture and a group is sized by
    // its children.
    if (const auto* group = Enabled<HorizontalOrVerticalLayoutGroup>(object))
        return On(group->PreferredSize(), axis);
    if (const auto* graphic = Enabled<Graphic>(object)) return On(graphic->PreferredSize(), axis);
    return 0;
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    // The qualifier is needed because the member PreferredSize() hides the free function.
    return controlled ? Engine::PreferredSize(child, axis) : On(child.GetRect().Size(), axis);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = LaidOutChildren(*transform);
    const int along = IsVertical() ? 1 : 0;
    float sizes[2] = {static_cast<float>(padding.Horizontal()), static_cast<float>(padding.Vertical())};
    float largestAcross = 0;
    for (const RectTransform* child : children) {
        sizes[along] += ChildSize(*child, along);
        largestAcross = std::max(largestAcross, ChildSize(*child, 1 - along));
    }
    // Guarded because size() - 1 would wrap round for an empty list. Children of 30 and 50 with
    // spacing 10 and padding 5 on both sides need 10 + 80 + 10 = 100.
    if (!children.empty()) sizes[along] += spacing * static_cast<float>(children.size() - 1);
    sizes[1 - along] += largestAcross;
    return {sizes[0], sizes[1]};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Width goes first, so a child whose height depends on its width is measured at the new width.
    SetAlongAxis(0);
    SetAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis) const {
    const auto* own = gameObject->GetComponent<RectTransform>();
    if (own == nullptr) return;
    const std::vector<RectTransform*> children = LaidOutChildren(*transform);
    const float available = On(own->GetRect().Size(), axis);
    const float startPadding = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float paddingTotal = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float alignment =
        axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
    const bool fromTop = axis == 1; // rows and columns start at the top

    // True for a column's width and for a row's height.
    if (IsVertical() == (axis == 0)) { // across the row or column: each child on its own
        const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
        // Padding larger than the group leaves no room, not a negative size.
        const float room = std::max(available - paddingTotal, 0.0f);
        for (RectTransform* child : children) {
            const float wanted = ChildSize(*child, axis);
            const float size = controlled ? std::min(wanted, room) : wanted; // a sized child fits the room
            // With 200 available, padding 10 on each side, size 80 and alignment 0.5, the inset is
            // 10 + 100 * 0.5 = 60. A child that is not controlled may exceed the room; the
            // leftover is then negative and it overhangs the padding.
            const float inset = startPadding + (available - paddingTotal - size) * alignment;
            child->SetInsetAndSizeFromParentEdge(axis, fromTop, inset, size);
        }
        return;
    }
    const float needed = On(PreferredSize(), axis);
    float position = startPadding;
    // Without spare room the row starts at the padding and runs past the far edge; children are
    // not shrunk along it.
    if (available > needed) position += (available - needed) * alignment;
    for (RectTransform* child : children) {
        const float size = ChildSize(*child, axis);
        child->SetInsetAndSizeFromParentEdge(axis, fromTop, position, size);
        position += size + spacing;
    }
}

void ContentSizeFitter::SetLayout() {
    auto* rect = gameObject->GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const FitMode fits[2] = {horizontalFit, verticalFit};
    // An unconstrained axis keeps its size. Width is set before the height is measured.
    for (int axis = 0; axis < 2; ++axis)
        if (fits[axis] == FitMode::PreferredSize)
            rect->SetSizeWithCurrentAnchors(axis, PreferredSize(*rect, axis));
}

} // namespace Engine
