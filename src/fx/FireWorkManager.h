#pragma once
// The firework shown when a level is won.
#include "core/SceneInstance.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class FireWorkManager : public Engine::Behaviour<FireWorkManager> {
public:
    static constexpr float kDelay = 0.2f;
    static constexpr float kLifetime = 3.0f;

    // The firework template; empty when missing.
    Engine::Handle<Engine::GameObject> fireObj;

    // The first firework manager created in the scene.
    static FireWorkManager* Instance() { return instance.Get(); }

    // Loads the template.
    void Awake() override;

    // Shows the firework a moment from now.
    void StartFireWork();
    // Shows the firework under this object, at the template's local placement.
    void AddFireWork();

private:
    static inline SceneInstance<FireWorkManager> instance;
};
