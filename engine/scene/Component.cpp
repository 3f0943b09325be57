/*
 * Passes a component's requests on to the world its object belongs to: enabling and disabling go
 * to the world itself, delayed calls and routines to its scheduler. The component keeps no timers
 * of its own. The timer and routine calls use gameObject untested, so the component must be
 * attached first, while SetEnabled and IsActiveAndEnabled also work without an object.
 */
#include "engine/scene/Component.h"

#include "engine/core/World.h"

namespace Engine {

// A copy keeps the settings, not the identity or the life-cycle progress.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Comes before the awoken test below, so a component still waiting for Awake is roused too.
    if (value && gameObject != nullptr) gameObject->world->Rouse(this);
    if (gameObject == nullptr || gameObject->IsTemplate() || !awoken) return;
    // Enabling under an inactive object stops here, but disabling is passed on whatever the
    // object's state.
    if (value && gameObject->ActiveInHierarchy())
        gameObject->world->EnableComponent(this);
    else if (!value)
        gameObject->world->DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject != nullptr && gameObject->ActiveInHierarchy();
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    World& world = *gameObject->world;
    // The due time is absolute: at game time 10 a delay of 2.5 gives 12.5. The 0 stands where
    // InvokeRepeating passes its rate.
    world.scheduler.Invoke(this, name, world.time.time + delay, 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> call) {
    World& world = *gameObject->world;
    world.scheduler.Invoke(this, name, world.time.time + delay, rate, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    gameObject->world->scheduler.CancelInvoke(this, &name);
}

void Component::CancelInvoke() {
    gameObject->world->scheduler.CancelInvoke(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return gameObject->world->scheduler.IsInvoking(this, name);
}

RoutineId Component::StartCoroutine(RoutineFunction routine) {
    World& world = *gameObject->world;
    return world.scheduler.StartRoutine(this, std::move(routine), world.time);
}

void Component::StopCoroutine(RoutineId id) {
    gameObject->world->scheduler.StopRoutine(id);
}

void Component::StopAllCoroutines() {
    gameObject->world->scheduler.StopRoutinesOf(this);
}

} // namespace Engine
