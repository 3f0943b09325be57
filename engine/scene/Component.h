#pragma once
// Components: behaviour attached to a scene object.
//
// Life of a component, driven by the world:
//   Awake      once, when it is added (or cloned) onto an object that is active in the
//              hierarchy, else when that object first becomes active;
//   OnEnable   after Awake and whenever it becomes enabled and active again;
//   Start      once, before its first Update (in the next frame's start step);
//   Update     every frame while enabled and active;
//   OnDisable  when it is disabled, its object deactivated, or before it is destroyed;
//   OnDestroy  when it is really destroyed, at the end of the frame destruction was asked for.
// OnApplicationQuit reaches every live component when the application quits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/schedule/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class CloneMap;

// Kinds of component that walks over the scene look for, as bits, so that they need not test
// every component's type (GameObject::Roles).
namespace ComponentRole {
constexpr uint32_t kRectTransform = 1u << 0;
constexpr uint32_t kCanvas = 1u << 1;
constexpr uint32_t kCanvasGroup = 1u << 2;
constexpr uint32_t kGraphic = 1u << 3;
constexpr uint32_t kLayout = 1u << 4; // a slider, a size fitter or a layout group
constexpr uint32_t kUI = kRectTransform | kCanvas | kCanvasGroup | kGraphic | kLayout;
} // namespace ComponentRole

class Component : public Object {
    friend class World;
    friend class GameObject;
    // Read for every component with a frame step in every frame: first, so that they share
    // the object header's cache line (with the destroy flag and the object pointer below).
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool onEnableCalled = false; // OnEnable ran and OnDisable has not
    bool startParked = false;    // not started, out of the start queue until roused

public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    // The object this component is attached to; fixed for its whole life.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Delayed calls by name, in scaled game time.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Timed routines owned by this component; they never run after it is gone or its object
    // is deactivated. The routine's first step runs at once.
    RoutineId StartCoroutine(RoutineFunction routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // A copy of this component for a cloned object; see Behaviour<> below.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // After a clone: point references into the template's tree at the clone's tree.
    virtual void RemapReferences(const CloneMap&) {}
    // Its ComponentRole bits; the same for its whole life (objects count them as it comes and goes).
    virtual uint32_t Roles() const { return 0; }
    // Whether it has a frame step of its own; the world updates only those that do.
    virtual bool HasUpdate() const { return true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

private:
    uint64_t creationOrder = 0;
    size_t worldSlot = 0;   // place in the world's component list
    size_t updateSlot = 0;  // and in its list of components with a frame step
    int64_t startSlot = -1; // place in the world's start queue, -1 when not queued
};

// Base for concrete components: gives them cloning by copy.
//   class Spinner : public Engine::Behaviour<Spinner> { ... };
// A component derived from another concrete one names both: Behaviour<Derived, Base>.
template <class Derived, class Base = Component> class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // Update named through Derived is Component's own unless some class on the way declares one.
    bool HasUpdate() const override {
        return !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
    }
};

} // namespace Engine
