#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

class World;

class GameObject : public Object {
    // Read for every component in every frame: first, next to the object's header.
    mutable bool activeKnown = false;
    mutable bool activeInHierarchy = false;

public:
    GameObject(World* world, std::string name, bool isTemplate);
    ~GameObject() override;

    // Next to the active flags, in the cache line that the frame's walk over components reads.
    World* const world;
    Transform* const transform = &transformData;

private:
    // Right after them: what a move touches of the transform comes first in it.
    Transform transformData{this, world};

public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeKnown ? activeInHierarchy : WorkOutActive(); }
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }
    // Template objects live in the resources registry: they are cloned, never updated.
    bool IsTemplate() const { return isTemplate; }
    bool IsPersistent() const { return persistent; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // The first component of type T; the answer is kept until the component list changes.
    template <class T> T* GetComponent() const {
        const void* key = &kTypeKey<T>;
        if (Component* const* cached = CachedLookup(key)) return static_cast<T*>(*cached);
        T* found = nullptr;
        for (const auto& component : components)
            if ((found = dynamic_cast<T*>(component.get())) != nullptr) break;
        StoreLookup(key, found);
        return found;
    }

    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()); match) found.push_back(match);
        return found;
    }

    // This object first, then its descendants depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform->Children())
            if (T* found = child->gameObject->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* at = transform; at != nullptr; at = at->Parent())
            if (T* found = at->gameObject->GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Stamps from the world's change counter, for answers kept about the scene: the last change
    // of this object's component list, and the last change anywhere in its tree (components,
    // children, their order, active flags). An answer found at a stamp holds while it stays.
    uint64_t ComponentsStamp() const { return componentsStamp; }
    uint64_t TreeStamp() const { return treeStamp; }
    // The ComponentRole bits of this object's components, and of its whole tree's (inactive
    // parts included). The first is kept until the component list changes; the tree's are
    // counted as components come and go and as trees change parent, so asking costs nothing.
    uint32_t Roles() const;
    uint32_t TreeRoles() const {
        uint32_t found = 0;
        for (size_t bit = 0; bit < kRoleBits; ++bit)
            if (treeRoleCounts[bit] != 0) found |= 1u << bit;
        return found;
    }

    // Scene look-ups through the current world (active objects only).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    // Change notes: the tree of this object and its ancestors changed; its own component
    // list changed; its active flag in the hierarchy (and its descendants') may have changed.
    void TreeChanged();
    void ComponentsChanged();
    void ForgetActive();
    bool WorkOutActive() const;
    // Adds (or takes away, with sign -1) the role counts of this object's tree to those of its
    // ancestors; called as the tree joins or leaves its parent.
    void CountRolesAbove(int sign);
    // A component of `roles` joined (sign 1) or left (-1) this object.
    void CountRoles(uint32_t roles, int sign);

    template <class T> static constexpr char kTypeKey = 0; // its address names T
    // A kept GetComponent answer by component type.
    Component* const* CachedLookup(const void* key) const {
        for (size_t i = 0; i < nearLookupCount; ++i)
            if (nearLookups[i].key == key) return &nearLookups[i].found;
        return farLookups.empty() ? nullptr : FarLookup(key);
    }
    // Found further off, an answer trades places with the last one inside the object.
    Component* const* FarLookup(const void* key) const;
    void StoreLookup(const void* key, Component* found) const;

    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* own : GetComponents<T>())
            found.push_back(own);
        for (Transform* child : transform->Children())
            child->gameObject->CollectInChildren(found, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components;
    size_t worldSlot = 0; // place in the world's object list
    static constexpr size_t kNoRootSlot = static_cast<size_t>(-1);
    size_t rootSlot = kNoRootSlot; // place in the world's root list
    uint64_t creationSequence = 0; // the world's objects in creation order

    // Answers kept until the changes that can alter them; the first few inside the object.
    struct Lookup {
        const void* key = nullptr;
        Component* found = nullptr;
    };
    static constexpr size_t kNearLookups = 3;
    mutable Lookup nearLookups[kNearLookups];
    mutable uint8_t nearLookupCount = 0;
    mutable std::vector<Lookup> farLookups;
    uint64_t componentsStamp = 0;
    uint64_t treeStamp = 0;
    mutable uint32_t roles = 0;
    mutable bool rolesKnown = false;
    // How many components of this tree (inactive parts included) have each ComponentRole bit.
    static constexpr size_t kRoleBits = 5;
    static_assert(ComponentRole::kUI < (1u << kRoleBits));
    uint32_t treeRoleCounts[kRoleBits] = {};

    bool activeSelf = true;
    bool isTemplate;
    bool persistent = false;
};

} // namespace Engine
