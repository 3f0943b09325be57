#pragma once
// Scene-object singletons: one shared component per type, created on first use.
//
// Every such singleton hangs under the persistent holder "SingletonParent". Instance() looks
// the holder up on each access (re-creating it if it was deleted), adopts a component of the
// type that was placed in the scene, or else creates "<Namespace>.<Type>" holding a new one.
// After the quit notification Instance() only returns what it holds.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Statics.h"
#include "engine/core/World.h"

namespace Frame {

// "Frame.MessageCenter" for Frame::MessageCenter.
template <class T> std::string QualifiedTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
        name.replace(at, 2, ".");
    return name;
}

inline constexpr const char* kSingletonParentName = "SingletonParent";
// The look-up path of the holder: a root object of that name.
inline constexpr const char* kSingletonParentPath = "/SingletonParent";

template <class T> class SingletonMono : public Engine::Behaviour<T> {
public:
    static T* Instance() {
        State& s = *state;
        if (s.applicationIsQuitting) return s.instance.Get();
        Engine::World& world = Engine::World::Current();
        Engine::GameObject* holder = world.Find(kSingletonParentPath);
        if (holder == nullptr) {
            holder = world.CreateGameObject(kSingletonParentName);
            world.DontDestroyOnLoad(holder);
        }
        s.parent = holder;
        if (!s.instance) {
            if (T* placed = world.FindObjectOfType<T>()) {
                s.instance = placed;
                placed->transform->SetParent(holder->transform);
            } else {
                Engine::GameObject* object =
                    world.CreateGameObject(QualifiedTypeName<T>(), holder->transform);
                s.instance = object->template AddComponent<T>();
            }
        }
        return s.instance.Get();
    }

    static bool ApplicationIsQuitting() { return state->applicationIsQuitting; }

    void OnApplicationQuit() override { state->applicationIsQuitting = true; }

private:
    struct State {
        Engine::Handle<T> instance;
        Engine::Handle<Engine::GameObject> parent;
        bool applicationIsQuitting = false;
    };
    static inline Engine::ResettableStatic<State> state;
};

} // namespace Frame
