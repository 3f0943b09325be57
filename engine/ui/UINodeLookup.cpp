/*
 * Turns an object's role bits into the record the UI's walks read. GetComponent is called only
 * when the matching bit is set; groups, graphics and layout are reported as flags alone.
 */
#include "engine/ui/UINodeLookup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

UINode UINodeOf(const GameObject& object) {
    const uint32_t roles = object.Roles();
    UINode node;
    if (roles & ComponentRole::kRectTransform) node.rect = object.GetComponent<RectTransform>();
    if (roles & ComponentRole::kCanvas) node.canvas = object.GetComponent<Canvas>();
    node.hasCanvasGroups = (roles & ComponentRole::kCanvasGroup) != 0;
    node.hasGraphics = (roles & ComponentRole::kGraphic) != 0;
    node.hasLayout = (roles & ComponentRole::kLayout) != 0;
    return node;
}

// One shared bit is enough, so a single test can rule out a whole tree.
bool HoldsUI(const GameObject& object) {
    return (object.TreeRoles() & ComponentRole::kUI) != 0;
}

} // namespace Engine
