#pragma once
// The prop balls' effects: loads their templates once, plays the one-shot effects and hands
// the attachment templates (ice, ice end, fire, lightning star) to the balls.
// One-shot clones are destroyed after fixed lifetimes; a missing template is logged when
// loading and its effect is then skipped.
#include "core/SceneInstance.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class FXMananger : public Engine::Behaviour<FXMananger> {
public:
    static constexpr float kIceStartLifetime = 6.0f;
    static constexpr float kFireStartLifetime = 2.0f;
    static constexpr float kBombLifetime = 2.5f;
    static constexpr float kFireLifetime = 2.8f;

    // Templates from the resources registry; empty when missing.
    Engine::Handle<Engine::GameObject> iceStart;
    Engine::Handle<Engine::GameObject> ice;
    Engine::Handle<Engine::GameObject> iceEnd;
    Engine::Handle<Engine::GameObject> lightningStar;
    Engine::Handle<Engine::GameObject> fireStart;
    Engine::Handle<Engine::GameObject> fire;
    Engine::Handle<Engine::GameObject> bomb;

    // The first effect manager created in the scene.
    static FXMananger* Instance() { return instance.Get(); }

    // Loads the templates.
    void Awake() override;

    // Attachment templates for a ball to clone; null when missing.
    Engine::GameObject* GetIce() const { return ice.Get(); }
    Engine::GameObject* GetFire() const { return fire.Get(); }
    Engine::GameObject* GetLightningStar() const { return lightningStar.Get(); }
    Engine::GameObject* GetIceEnd() const { return iceEnd.Get(); }

    // The freeze burst, where its template places it.
    void AddIceStart();
    // The fire burst at a world position.
    void AddFireStart(Engine::Vector3 pos);
    // The bomb blast at a world position.
    void AddBomb(Engine::Vector3 pos);
    // After `dealyTime` seconds of game time, a fire at a world position, under this object.
    void AddFire(Engine::Vector3 pos, float dealyTime);

private:
    static inline SceneInstance<FXMananger> instance;
};
