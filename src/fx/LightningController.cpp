/*
 * Plays a lightning bolt between two objects after a delay. AddLightning keeps both as handles
 * while its coroutine waits; Strike then checks them, marks the target and clones the bolt
 * template under this object. The clone is destroyed after a fixed lifetime, and bolt refers to
 * the effect of the latest strike.
 */
#include "fx/LightningController.h"

#include <string>

#include "chain/NumberNode.h"
#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LightningBolt.h"
#include "engine/schedule/Routine.h"

void LightningController::Awake() {
    instance.Claim(this);
    lightning = gameObject->world->resources.LoadTemplate(Constant::Prefab_Lightning);
    if (!lightning) Engine::Log::Error("预设读取失败:" + std::string(Constant::Prefab_Lightning));
}

void LightningController::AddLightning(Engine::GameObject* sourceObj, Engine::GameObject* targetObj,
                                       float delayTime) {
    StartCoroutine(
        Engine::Sequence()
            .WaitSeconds(delayTime)
            .Do([this, source = Engine::Handle<Engine::GameObject>(sourceObj),
                 target = Engine::Handle<Engine::GameObject>(targetObj)] { Strike(source, target); })
            .Build());
}

void LightningController::Strike(const Engine::Handle<Engine::GameObject>& sourceObj,
                                 const Engine::Handle<Engine::GameObject>& targetObj) {
    // A ball destroyed while the strike waited leaves nothing to strike from or at.
    if (!lightning || !sourceObj || !targetObj) return;
    // The star is added when the strike happens, not when it is asked for; a target without a
    // NumberNode still gets the bolt.
    if (auto* node = targetObj->GetComponent<Nodes::NumberNode>()) node->AddLightningStar();

    Engine::World& world = *gameObject->world;
    Engine::GameObject* clone = world.Instantiate(*lightning, transform);
    clone->transform->SetPosition(sourceObj->transform->Position() + Engine::Vector3(0, kBoltRaise, 0));
    // Empty when the template carries no LightningBolt; the clone is then left unconfigured but is
    // still destroyed on time.
    bolt = clone->GetComponent<Engine::LightningBolt>();
    if (Engine::LightningBolt* effect = bolt.Get()) {
        effect->camera = Engine::Camera::Main();
        effect->startObject = sourceObj;
        effect->endObject = targetObj;
    }
    world.Destroy(clone, kBoltLifetime);
}
