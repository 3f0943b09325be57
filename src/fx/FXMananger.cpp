/*
 * Loads the effect templates in Awake and then plays effects by cloning them into the world. Each
 * Add method does nothing when its template is empty, and otherwise hands the clone to a delayed
 * Destroy, so callers neither hold nor free it. AddFire differs in waiting in a coroutine before
 * it clones.
 */
#include "fx/FXMananger.h"

#include <string>
#include <string_view>

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/schedule/Routine.h"

namespace {

// A failed load is logged and passed on as null, so Awake still goes on to the other templates.
Engine::GameObject* LoadEffect(const Engine::World& world, std::string_view path) {
    Engine::GameObject* loaded = world.resources.LoadTemplate(path);
    if (!loaded) Engine::Log::Error("预设读取失败:" + std::string(path));
    return loaded;
}

} // namespace

void FXMananger::Awake() {
    instance.Claim(this);
    const Engine::World& world = *gameObject->world;
    iceStart = LoadEffect(world, Constant::Prefab_IceStart);
    ice = LoadEffect(world, Constant::Prefab_Ice);
    iceEnd = LoadEffect(world, Constant::Prefab_IceEnd);
    fireStart = LoadEffect(world, Constant::Prefab_FireStart);
    fire = LoadEffect(world, Constant::Prefab_Fire);
    bomb = LoadEffect(world, Constant::Prefab_Bomb);
    lightningStar = LoadEffect(world, Constant::Prefab_LightningStar);
}

void FXMananger::AddIceStart() {
    if (!iceStart) return;
    Engine::World& world = *gameObject->world;
    world.Destroy(world.Instantiate(*iceStart), kIceStartLifetime);
}

void FXMananger::AddFireStart(Engine::Vector3 pos) {
    if (!fireStart) return;
    Engine::World& world = *gameObject->world;
    Engine::GameObject* clone = world.Instantiate(*fireStart);
    clone->transform->SetPosition(pos);
    world.Destroy(clone, kFireStartLifetime);
}

void FXMananger::AddBomb(Engine::Vector3 pos) {
    if (!bomb) return;
    Engine::World& world = *gameObject->world;
    Engine::GameObject* clone = world.Instantiate(*bomb);
    clone->transform->SetPosition(pos);
    world.Destroy(clone, kBombLifetime);
}

void FXMananger::AddFire(Engine::Vector3 pos, float dealyTime) {
    StartCoroutine(Engine::Sequence()
                       .WaitSeconds(dealyTime)
                       .Do([this, pos] {
                           // Tested when the wait is over, not when the call is made.
                           if (!fire) return;
                           Engine::World& world = *gameObject->world;
                           Engine::GameObject* clone = world.Instantiate(*fire, transform);
                           // Set after the clone has its parent, so pos holds as a world position
                           // wherever this object stands.
                           clone->transform->SetPosition(pos);
                           // The lifetime counts from here: with a dealyTime of 1 the fire is gone
                           // about 3.8 seconds after the call.
                           world.Destroy(clone, kFireLifetime);
                       })
                       .Build());
}
