#pragma once
// Layout groups place their children in a row (horizontal) or a column (vertical).
//
// Children are the active child nodes with a rectangle that no enabled LayoutElement leaves
// out, in sibling order: left to right, or top to bottom. Each child is held to the group's
// upper-left corner: padding from the edges, spacing between children. A child's size is its
// preferred size (see PreferredSize below) on the axes the group controls, its own rectangle's
// size on the others. When the children need less room than the group has, childAlignment
// places the whole row or column in it; across the row or column, it places each child.
//
// Groups lay out in Canvas::ForceUpdateCanvases() (every frame, at its start, through the
// event system), parents before children; SetLayout() does one group at once.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

class HorizontalOrVerticalLayoutGroup : public Component {
public:
    uint32_t Roles() const override { return ComponentRole::kLayout; }
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;

    virtual bool IsVertical() const = 0;
    void SetLayout();
    // What the children need: padding, the children's sizes and the spacing between them.
    Vector2 PreferredSize() const;

private:
    void SetAlongAxis(int axis) const;
    float ChildSize(const RectTransform& child, int axis) const;
};

class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    bool IsVertical() const override { return true; }
};

// The size a layout gives a node that it sizes: an enabled LayoutElement's preferred size
// where set, else an enabled layout group's, else an enabled graphic's (a text's or picture's
// own size), else 0.
float PreferredSize(const RectTransform& rect, int axis);

// Sizes its node to its preferred size on the axes set to PreferredSize, keeping the pivot.
class ContentSizeFitter : public Behaviour<ContentSizeFitter> {
public:
    uint32_t Roles() const override { return ComponentRole::kLayout; }
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

} // namespace Engine
