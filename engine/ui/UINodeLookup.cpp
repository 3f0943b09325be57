#include "engine/ui/UINodeLookup.h"

#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"

namespace Engine {

UINode UINodeLookup::NodeOf(const GameObject& object) {
    const auto& components = object.Components();
    const uint64_t lastId = components.empty() ? 0 : components.back()->InstanceId();
    Entry& entry = entries[&object];
    if (entry.walk != walk) {
        entry.walk = walk;
        ++metThisWalk;
    }
    if (entry.componentCount != components.size() || entry.lastComponentId != lastId) {
        entry.componentCount = components.size();
        entry.lastComponentId = lastId;
        entry.node = Search(object);
    }
    return entry.node;
}

void UINodeLookup::EndWalk() {
    if (entries.size() > 2 * metThisWalk)
        std::erase_if(entries, [this](const auto& item) { return item.second.walk != walk; });
    ++walk;
    metThisWalk = 0;
}

UINode UINodeLookup::Search(const GameObject& object) {
    UINode node;
    node.rect = object.GetComponent<RectTransform>();
    node.canvas = object.GetComponent<Canvas>();
    for (const auto& owned : object.Components()) {
        const Component* component = owned.get();
        node.hasCanvasGroups = node.hasCanvasGroups || dynamic_cast<const CanvasGroup*>(component);
        node.hasGraphics = node.hasGraphics || dynamic_cast<const Graphic*>(component);
        node.hasLayout = node.hasLayout || dynamic_cast<const Slider*>(component) ||
                         dynamic_cast<const ContentSizeFitter*>(component) ||
                         dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(component);
    }
    return node;
}

UINodeLookup* UINodeLookup::Of(const World& world) {
    EventSystem* events = world.FindSystem<EventSystem>();
    return events ? &events->Nodes() : nullptr;
}

} // namespace Engine
