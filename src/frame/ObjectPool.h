#pragma once
// The object pool: clones of templates that are not needed at the moment, filed under a key
// (the template's resource path, or its name when the template is given directly), so that the
// next request for that key reuses one instead of cloning again. Every clone the pool makes
// carries a PoolTag with its key, so it can be handed back without saying where it came from.
//
// A reused object comes back as a fresh clone would: under the new parent, with the local
// position, rotation and scale it was cloned with, and active. The pool never destroys objects.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Frame {

// The key under which its object is pooled, and the placement it was cloned with.
class PoolTag : public Engine::Behaviour<PoolTag> {
public:
    std::string path;

    // Remembers the object's present local placement as the one to come back with.
    void KeepPlacement();
    // Puts the object under `parent` at the kept placement.
    void RestorePlacement(Engine::GameObject* parent) const;

private:
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation;
    Engine::Vector3 localScale = Engine::Vector3::One();
};

class ObjectPool {
public:
    // The shared pool, made on first use; ResetAllStatics() drops it.
    static ObjectPool* Instance();

    // Inactive objects ready for reuse, by key, oldest first.
    std::map<std::string, std::deque<Engine::Handle<Engine::GameObject>>> pools;

    // An object for the template at a resource path: a pooled one, or a new clone. Null when
    // the path loads no template.
    Engine::GameObject* Create(const std::string& _path, Engine::GameObject* _parent);
    // The same for a template given directly, keyed by its name.
    Engine::GameObject* Create(const Engine::GameObject* _path, Engine::GameObject* _parent);
    // A clone of the template at a resource path, neither pooled nor tagged.
    Engine::GameObject* Create_normal(const std::string& name, Engine::GameObject* parent);
    // Clones `_count` objects under `_parent` and pools them at once.
    void PoolInit(const std::string& _path, int _count, Engine::GameObject* _parent);

    // Deactivates a pooled object (moved under `parent` first, if given) and queues it for
    // reuse. A missing object or one without a PoolTag is logged and left as it is.
    void Recycle(const Engine::Handle<Engine::GameObject>& _obj, Engine::GameObject* parent = nullptr);
    // The same after `_delay` seconds of game time, if the object still exists then.
    void Recycle(const Engine::Handle<Engine::GameObject>& _obj, float _delay);
    void RecycleObjs(const std::vector<Engine::Handle<Engine::GameObject>>& _objs);
    // Forgets every pooled object; the objects stay inactive where they are.
    void Clear() { pools.clear(); }

private:
    // The first pooled object under the key, handed out; null when there is none. A pooled
    // object that has been destroyed drops the key's whole queue.
    Engine::GameObject* Reuse(const std::string& key, Engine::GameObject* parent);
    static Engine::GameObject* Tag(Engine::GameObject* object, const std::string& key);

    int delayedRecycles = 0;
};

} // namespace Frame
