/*
 * Computes the content rectangle's size from the number of children. StartToAdapt gathers the
 * parts afresh on each call and hands them to the adapter for the chosen direction. The first
 * child's size stands for all the children and is kept between calls until a reset.
 */
#include "frame/ContentAdapt.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutGroup.h"

namespace Frame {

void ContentAdapt::StartToAdapt(bool _reset) {
    if (transform->ChildCount() == 0) return;
    Parts parts{};
    if (!FindParts(parts)) return;
    if (type == LayoutType::Vertical)
        VerticalAdapt(parts, _reset);
    else
        HorizontalAdapt(parts, _reset);
}

bool ContentAdapt::FindParts(Parts& parts) const {
    parts.content = gameObject->GetComponent<Engine::RectTransform>();
    parts.group = gameObject->GetComponent<Engine::HorizontalOrVerticalLayoutGroup>();
    // Child 0 exists here, because StartToAdapt has already returned for an empty list.
    parts.first = transform->GetChild(0)->gameObject->GetComponent<Engine::RectTransform>();
    parts.count = transform->ChildCount();
    if (parts.content && parts.group && parts.first) return true;
    Engine::Log::Error("ContentAdapt on \"" + gameObject->name +
                       "\" needs a rectangle, a layout group and children with rectangles");
    return false;
}

void ContentAdapt::VerticalAdapt(const Parts& parts, bool reset) {
    if (height == -1 || reset) height = parts.first->GetRect().height;
    const float n = static_cast<float>(parts.count);
    const Engine::RectOffset& padding = parts.group->padding;
    // n children have n - 1 gaps: 4 rows of 100 with spacing 10 and padding 5 at top and bottom
    // give 30 + 10 + 400 = 440.
    parts.content->SetSizeDelta(
        {0, parts.group->spacing * (n - 1) + static_cast<float>(padding.top + padding.bottom) + height * n});
}

void ContentAdapt::HorizontalAdapt(const Parts& parts, bool reset) {
    if (width == -1 || reset) width = parts.first->GetRect().width;
    const float n = static_cast<float>(parts.count);
    const Engine::RectOffset& padding = parts.group->padding;
    Engine::RectTransform& content = *parts.content;
    content.SetSizeDelta({parts.group->spacing * (n - 1) + static_cast<float>(padding.left + padding.right) +
                              width * n - width,
                          content.SizeDelta().y});
    // Hold the content to its left edge.
    content.offsetMax.x = std::fabs(content.offsetMax.x + content.offsetMin.x);
    // Cleared only after the line above has used the old value.
    content.offsetMin.x = 0;
}

} // namespace Frame
