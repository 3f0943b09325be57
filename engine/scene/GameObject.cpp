#include "engine/scene/GameObject.h"

#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World* owner, std::string objectName, bool templateObject)
    : name(std::move(objectName)), world(owner), isTemplate(templateObject) {}

GameObject::~GameObject() = default;

void GameObject::TreeChanged() {
    const uint64_t stamp = world->NextStamp();
    for (Transform* at = transform; at != nullptr; at = at->Parent())
        at->gameObject->treeStamp = stamp;
}

void GameObject::ComponentsChanged() {
    lookups.clear();
    rolesKnown = false;
    componentsStamp = world->NextStamp();
    TreeChanged();
}

void GameObject::ForgetActive() {
    if (!activeKnown) return; // nothing below is known either: each asks its parent first
    activeKnown = false;
    for (Transform* child : transform->Children())
        child->gameObject->ForgetActive();
}

bool GameObject::ActiveInHierarchy() const {
    if (activeKnown) return activeInHierarchy;
    const Transform* parent = transform->Parent();
    activeInHierarchy = activeSelf && (parent == nullptr || parent->gameObject->ActiveInHierarchy());
    activeKnown = true;
    return activeInHierarchy;
}

uint32_t GameObject::Roles() const {
    if (!rolesKnown) {
        roles = 0;
        for (const auto& component : components)
            roles |= component->Roles();
        rolesKnown = true;
    }
    return roles;
}

uint32_t GameObject::TreeRoles() const {
    if (treeRolesStamp != treeStamp || treeStamp == 0) {
        uint32_t found = Roles();
        for (const Transform* child : transform->Children())
            found |= child->gameObject->TreeRoles();
        treeRoles = found;
        treeRolesStamp = treeStamp;
    }
    return treeRoles;
}

Component* const* GameObject::CachedLookup(const void* key) const {
    for (const Lookup& lookup : lookups)
        if (lookup.key == key) return &lookup.found;
    return nullptr;
}

void GameObject::StoreLookup(const void* key, Component* found) const {
    lookups.push_back({key, found});
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    ForgetActive();
    TreeChanged();
    if (isTemplate) return;
    bool nowActive = ActiveInHierarchy();
    if (!wasActive && nowActive) world->Activate(this);
    if (wasActive && !nowActive) {
        activeSelf = true; // walk the tree as it was, then settle
        ForgetActive();
        world->Deactivate(this);
        activeSelf = false;
        ForgetActive();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject = this;
    raw->transform = transform;
    components.push_back(std::move(component));
    ComponentsChanged();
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
