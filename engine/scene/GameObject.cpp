#include "engine/scene/GameObject.h"

#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World* owner, std::string objectName, bool templateObject)
    : name(std::move(objectName)), world(owner), isTemplate(templateObject) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* at = transform; at != nullptr; at = at->Parent())
        if (!at->gameObject->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    if (isTemplate) return;
    bool nowActive = ActiveInHierarchy();
    if (!wasActive && nowActive) world->Activate(this);
    if (wasActive && !nowActive) {
        activeSelf = true; // walk the tree as it was, then settle
        world->Deactivate(this);
        activeSelf = false;
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject = this;
    raw->transform = transform;
    components.push_back(std::move(component));
    world->OnComponentAttached(raw);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return World::Current().Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::Current().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Current().FindGameObjectsWithTag(tag);
}

} // namespace Engine
