#pragma once
// Lightning strikes between balls: after a delay, a bolt clone is placed at the striking ball,
// aimed at the struck ball (which gets its lightning star), and removed after a fixed time.
// Strikes overlap freely, each with its own clone.
#include "core/SceneInstance.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {
class LightningBolt;
}

class LightningController : public Engine::Behaviour<LightningController> {
public:
    // Seconds a bolt clone stays in the scene.
    static constexpr float kBoltLifetime = 2.0f;
    // How far above the striking ball the bolt starts.
    static constexpr float kBoltRaise = 0.5f;

    static LightningController* Instance() { return instance.Get(); }

    // The bolt template; empty when it is missing from the resources.
    Engine::Handle<Engine::GameObject> lightning;

    // Registers the controller and loads the bolt template.
    void Awake() override;

    // After `delayTime` seconds of game time, strikes a bolt from `sourceObj` to `targetObj`
    // (a ball carrying a NumberNode) and gives the struck ball its lightning star.
    void AddLightning(Engine::GameObject* sourceObj, Engine::GameObject* targetObj, float delayTime);

    // The bolt component of the most recent strike; null when none or gone.
    Engine::LightningBolt* LastBolt() const { return bolt.Get(); }

private:
    void Strike(const Engine::Handle<Engine::GameObject>& sourceObj,
                const Engine::Handle<Engine::GameObject>& targetObj);

    Engine::Handle<Engine::LightningBolt> bolt;
    static inline SceneInstance<LightningController> instance;
};
