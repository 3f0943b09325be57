/*
 * Keeps a scene object's cached answers true while its components, active flags and parents
 * change. Change stamps and role counts travel up to the ancestors, whereas a lost active state
 * travels down to the children. SetActive and Attach bring this bookkeeping up to date before they
 * hand over to the world.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World* owner, std::string objectName, bool templateObject)
    : world(owner), name(std::move(objectName)), isTemplate(templateObject) {}

GameObject::~GameObject() = default;

// One new stamp goes to this object and its ancestors; siblings and descendants keep theirs, so
// answers kept about them still hold.
void GameObject::TreeChanged() {
    world->NoteTreeChange();
    const uint64_t stamp = world->NextStamp();
    for (Transform* at = transform; at != nullptr; at = at->Parent())
        at->gameObject->treeStamp = stamp;
}

// Kept misses must go as well as hits, or a stored null would hide a component that was just
// added.
void GameObject::ComponentsChanged() {
    nearLookupCount = 0;
    farLookups.clear();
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

bool GameObject::WorkOutActive() const {
    const Transform* parent = transform->Parent();
    // An object switched off by itself answers false without asking its parent. It may so stay
    // known below an unknown parent, which does no harm because nothing above can change that
    // answer.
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

namespace {
bool HoldsUIRole(const GameObject& object) {
    return (object.TreeRoles() & ComponentRole::kUI) != 0;
}
} // namespace

void GameObject::CountRoles(uint32_t componentRoles, int sign) {
    if (componentRoles == 0) return;
    GameObject* root = transform->Root()->gameObject;
    const bool heldUI = HoldsUIRole(*root);
    // With sign -1 the cast gives the largest uint32_t and the addition wraps round to a
    // subtraction: a count of 3 becomes 2.
    for (Transform* at = transform; at != nullptr; at = at->Parent())
        for (size_t bit = 0; bit < kRoleBits; ++bit)
            if (componentRoles & (1u << bit))
                at->gameObject->treeRoleCounts[bit] += static_cast<uint32_t>(sign);
    // The world hears of it only when the root's tree gains its first UI role or loses its last.
    if (heldUI != HoldsUIRole(*root)) world->UIRootsChanged();
}

// Starts at the parent, since this object's own counts already cover its subtree. The parent link
// must be in place during the call, both on joining and on leaving.
void GameObject::CountRolesAbove(int sign) {
    Transform* parent = transform->Parent();
    if (parent == nullptr || TreeRoles() == 0) return;
    GameObject* root = parent->Root()->gameObject;
    const bool heldUI = HoldsUIRole(*root);
    for (Transform* at = parent; at != nullptr; at = at->Parent())
        for (size_t bit = 0; bit < kRoleBits; ++bit)
            at->gameObject->treeRoleCounts[bit] += static_cast<uint32_t>(sign) * treeRoleCounts[bit];
    if (heldUI != HoldsUIRole(*root)) world->UIRootsChanged();
}

Component* const* GameObject::FarLookup(const void* key) const {
    for (Lookup& lookup : farLookups)
        if (lookup.key == key) {
            // The far list fills only once the near slots are full, so the last near slot holds a
            // real entry to trade. The returned pointer is good until a later swap or store.
            std::swap(lookup, nearLookups[kNearLookups - 1]);
            return &nearLookups[kNearLookups - 1].found;
        }
    return nullptr;
}

void GameObject::StoreLookup(const void* key, Component* found) const {
    if (nearLookupCount < kNearLookups)
        nearLookups[nearLookupCount++] = {key, found};
    else
        farLookups.push_back({key, found});
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    ForgetActive();
    TreeChanged();
    if (isTemplate) {
        // Scene objects are not meant to hang below a template; should one, it may run now.
        if (!wasActive && ActiveInHierarchy()) world->RouseTree(this);
        return;
    }
    bool nowActive = ActiveInHierarchy();
    if (!wasActive && nowActive) world->Activate(this);
    if (wasActive && !nowActive) {
        // Deactivate must still see the tree as active, so the old flag is put back for the walk.
        // Each flip needs its own ForgetActive, or the cached states would show the other setting.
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
    CountRoles(raw->Roles(), 1);
    // Comes last, when the back pointers, stamps and role counts already include the component.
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
