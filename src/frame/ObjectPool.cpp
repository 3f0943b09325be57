/*
 * Hands out objects cloned from templates and files returned ones in a queue per key. Create tries
 * Reuse first and clones only when that yields nothing; Tag then notes the key and placement on
 * the clone, which Recycle and Reuse depend on later. Handles in the queues can outlive their
 * objects, so they are checked with Living before use.
 */
#include "frame/ObjectPool.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "frame/GameSystem.h"
#include "frame/Utils.h"

namespace Frame {
namespace {

// An object that is about to be destroyed counts as gone: handing it out or queuing it would
// give the caller or the queue an object that vanishes at the end of the frame.
Engine::GameObject* Living(const Engine::Handle<Engine::GameObject>& object) {
    Engine::GameObject* live = object.Get();
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

Engine::Transform* TransformOf(Engine::GameObject* object) {
    return object ? object->transform : nullptr;
}

} // namespace

// Tag calls this straight after cloning, before the caller can move the object; called later, it
// would make the moved placement the one restored.
void PoolTag::KeepPlacement() {
    localPosition = transform->LocalPosition();
    localRotation = transform->LocalRotation();
    localScale = transform->LocalScale();
}

// The parent is changed first because the local values are relative to it.
void PoolTag::RestorePlacement(Engine::GameObject* parent) const {
    transform->SetParent(TransformOf(parent), false);
    transform->SetLocalPosition(localPosition);
    transform->SetLocalRotation(localRotation);
    transform->SetLocalScale(localScale);
}

ObjectPool* ObjectPool::Instance() {
    static Engine::ResettableStatic<std::unique_ptr<ObjectPool>> instance;
    if (!*instance) *instance = std::make_unique<ObjectPool>();
    return instance->get();
}

Engine::GameObject* ObjectPool::Create(const std::string& _path, Engine::GameObject* _parent) {
    if (Engine::GameObject* reused = Reuse(_path, _parent)) return reused;
    return Tag(Create_normal(_path, _parent), _path);
}

// The key is the template's name, so templates that share a name also share one queue, as does a
// path equal to that name.
Engine::GameObject* ObjectPool::Create(const Engine::GameObject* _path, Engine::GameObject* _parent) {
    if (_path == nullptr) {
        Engine::Log::Error("预设读取失败:");
        return nullptr;
    }
    if (Engine::GameObject* reused = Reuse(_path->name, _parent)) return reused;
    return Tag(Engine::World::Current().Instantiate(*_path, TransformOf(_parent)), _path->name);
}

// The clone gets no PoolTag here, so Recycle refuses it unless Tag is applied afterwards.
Engine::GameObject* ObjectPool::Create_normal(const std::string& name, Engine::GameObject* parent) {
    Engine::GameObject* original = GameSystem::Instance()->get_object_res(name);
    if (original == nullptr) {
        Engine::Log::Error(name + "预设读取失败");
        return nullptr;
    }
    return Engine::World::Current().Instantiate(*original, TransformOf(parent));
}

// Clones directly instead of calling Create, which would take back the object just queued: a count
// of 5 would then end with one object, not five.
void ObjectPool::PoolInit(const std::string& _path, int _count, Engine::GameObject* _parent) {
    for (int i = 0; i < _count; ++i)
        if (Engine::GameObject* made = Tag(Create_normal(_path, _parent), _path)) Recycle(made);
}

void ObjectPool::Recycle(const Engine::Handle<Engine::GameObject>& _obj, Engine::GameObject* parent) {
    Engine::GameObject* object = Living(_obj);
    if (object == nullptr) {
        Engine::Log::Error("回收失败，对象为空！");
        return;
    }
    const PoolTag* tag = object->GetComponent<PoolTag>();
    if (tag == nullptr) {
        Engine::Log::Error("回收失败，标识丢失！");
        return;
    }
    if (parent != nullptr) object->transform->SetParent(parent->transform);
    object->SetActive(false);
    // The key's queue is made on its first return. Objects join at the back and Reuse takes from
    // the front.
    pools[tag->path].push_back(object);
}

void ObjectPool::Recycle(const Engine::Handle<Engine::GameObject>& _obj, float _delay) {
    Engine::World& world = Engine::World::Current();
    // Each delayed hand-back runs as its own task, so none stops another.
    world.scheduler.RunTask(
        "ObjectPool.Recycle." + std::to_string(++delayedRecycles), Utils::Delay(_delay),
        [object = _obj](bool stopped) {
            // An object that died during the delay is passed over without the error Recycle would
            // log. The pool is looked up when the task runs, so a pool replaced in the meantime is
            // not touched.
            if (!stopped && Living(object)) Instance()->Recycle(object);
        },
        world.time);
}

void ObjectPool::RecycleObjs(const std::vector<Engine::Handle<Engine::GameObject>>& _objs) {
    // Each object is handled on its own; a missing or untagged one is logged and the rest still go
    // back.
    for (const Engine::Handle<Engine::GameObject>& object : _objs)
        Recycle(object);
}

Engine::GameObject* ObjectPool::Reuse(const std::string& key, Engine::GameObject* parent) {
    auto entry = pools.find(key);
    if (entry == pools.end() || entry->second.empty()) return nullptr;
    Engine::GameObject* object = Living(entry->second.front());
    if (object == nullptr) {
        // The queue's objects died together, with their scene; start the key afresh.
        pools.erase(entry);
        return nullptr;
    }
    entry->second.pop_front();
    // Placement comes before activation, so the object is already in position when it becomes
    // active. Without a tag only the parent changes, since no placement was kept.
    if (const PoolTag* tag = object->GetComponent<PoolTag>())
        tag->RestorePlacement(parent);
    else
        object->transform->SetParent(TransformOf(parent), false);
    object->SetActive(true);
    return object;
}

Engine::GameObject* ObjectPool::Tag(Engine::GameObject* object, const std::string& key) {
    // Passes a failed clone through as null, so Create can wrap the cloning call without a test of
    // its own.
    if (object == nullptr) return nullptr;
    auto* tag = object->AddComponent<PoolTag>();
    tag->path = key;
    tag->KeepPlacement();
    return object;
}

} // namespace Frame
