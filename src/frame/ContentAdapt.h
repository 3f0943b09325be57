#pragma once
// Sizes a list's content area to its children, next to the area's vertical or horizontal
// layout group: the children's size (measured on the first child, once or on request), the
// group's spacing between them and its padding around them.
#include "engine/scene/Component.h"

namespace Engine {
class HorizontalOrVerticalLayoutGroup;
class RectTransform;
} // namespace Engine

namespace Frame {

enum class LayoutType { Vertical = 0, Horizontal = 1 };

class ContentAdapt : public Engine::Behaviour<ContentAdapt> {
public:
    LayoutType type = LayoutType::Vertical;
    // The size of one child; -1 until measured.
    float height = -1;
    float width = -1;

    // Call after changing the list's children; `_reset` measures the first child again.
    // Nothing happens while the list has no children.
    void StartToAdapt(bool _reset);

private:
    struct Parts {
        Engine::RectTransform* content;
        const Engine::HorizontalOrVerticalLayoutGroup* group;
        Engine::RectTransform* first;
        int count;
    };
    // False, with an error logged, when the content's rectangle, its layout group or the
    // first child's rectangle is missing.
    bool FindParts(Parts& parts) const;
    void VerticalAdapt(const Parts& parts, bool reset);
    void HorizontalAdapt(const Parts& parts, bool reset);
};

} // namespace Frame
