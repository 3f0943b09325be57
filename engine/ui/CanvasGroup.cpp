/*
 * Answers what a UI object inherits from its groups. The three queries share one upward walk and
 * differ only in how they fold the groups: alphas multiply, flags combine with "and". With no
 * enabled group the result is full alpha and both permissions.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// Calls visit(group) for every group that counts for the object, nearest first.
template <class Visit> void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* at = object.transform; at != nullptr; at = at->Parent()) {
        bool last = false;
        for (const CanvasGroup* group : at->gameObject->GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) continue;
            visit(*group);
            // The walk stops only after this object's other groups are visited, so two groups of
            // alpha 0.5 here give 0.25 even if the first ignores its parents.
            last = last || group->ignoreParentGroups;
        }
        if (last) return;
    }
}

} // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& group) { interactable = interactable && group.interactable; });
    return interactable;
}

} // namespace Engine
