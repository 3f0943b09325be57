#pragma once
// A list of every component of one kind that exists, in the order they were made, so that
// per-frame look-ups walk those few components instead of every component of the scene.
//
// A component joins the list when it is made (or cloned) and leaves it when it is deleted.
// Components are attached in the order they are made (a clone's are made, then attached in
// the same order), so the list is also in attach order, the order of the world's component
// list. The list holds components of every world and templates too; InWorld() picks out the
// ones a scene look-up of a world would see.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class World;

template <class T> class Listed : public Component {
public:
    Listed() { Join(); }
    Listed(const Listed& other) : Component(other) { Join(); }
    Listed& operator=(const Listed&) = delete;
    ~Listed() override {
        if (previous != nullptr)
            previous->next = next;
        else
            first = next;
        if (next != nullptr)
            next->previous = previous;
        else
            last = previous;
    }

    // Calls visit(T*) for each listed component attached to a scene object of the world
    // (active or not), in attach order, until visit returns true; gives that one or null.
    template <class Visit> static T* FirstInWorld(const World& world, Visit&& visit) {
        for (Listed* listed = first; listed != nullptr; listed = listed->next) {
            // A component is attached only once it is made, so it is whole here.
            const GameObject* owner = listed->gameObject;
            if (owner == nullptr || owner->world != &world || owner->IsTemplate()) continue;
            T* component = static_cast<T*>(listed);
            if (visit(component)) return component;
        }
        return nullptr;
    }

private:
    void Join() {
        previous = last;
        if (last != nullptr)
            last->next = this;
        else
            first = this;
        last = this;
    }

    static inline Listed* first = nullptr;
    static inline Listed* last = nullptr;
    Listed* previous = nullptr;
    Listed* next = nullptr;
};

} // namespace Engine
