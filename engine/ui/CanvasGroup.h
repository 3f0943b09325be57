#pragma once
// Alpha, interaction and touch blocking for a whole UI subtree.
//
// Groups combine down the tree: a node's alpha is the product of the alphas of the enabled
// groups on it and above it, and a node takes touches (or lets its controls be used) only
// when every one of those groups allows it. A group with ignoreParentGroups ends the walk up:
// the groups above it no longer count. A panel fades with a tween of its group's alpha:
//   Tween::To([=] { return group->alpha; }, [=](float a) { group->alpha = a; }, 0, 0.3f).SetTarget(group);
#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    uint32_t Roles() const override { return ComponentRole::kCanvasGroup; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on the object and above it say.
    static float AlphaAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
};

} // namespace Engine
