/*
 * Loads the firework template in Awake and clones it under this object after a short delay, or
 * does nothing if the load failed.
 */
#include "fx/FireWorkManager.h"

#include <string>

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

void FireWorkManager::Awake() {
    instance.Claim(this);
    fireObj = gameObject->world->resources.LoadTemplate(Constant::Prefab_HuaFX);
    if (!fireObj) Engine::Log::Error("预设读取失败:" + std::string(Constant::Prefab_HuaFX));
}

void FireWorkManager::StartFireWork() {
    Invoke("AddFireWork", kDelay, [this] { AddFireWork(); });
}

void FireWorkManager::AddFireWork() {
    if (!fireObj) return;
    Engine::World& world = *gameObject->world;
    // After StartFireWork the clone is gone at about 0.2 + 3.0 = 3.2 seconds.
    world.Destroy(world.Instantiate(*fireObj, transform), kLifetime);
}
