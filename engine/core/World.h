#pragma once
// The world: every scene object, template and engine service of one running game.
//
// One tick of the world, in this order:
//   1. input snapshot from the host (input systems);
//   2. time: scaled and unscaled frame time;
//   3. start step of every component that has not started yet;
//   4. the frame step (Update) of every active, enabled component, in creation order;
//      components created during this step wait for the next frame;
//   5. delayed calls and timed routines that are due;
//   6. tweens;
//   7. trigger and collision notifications;
//   8. end of frame: destruction of what was marked this frame and of timed destructions due.
// A destroyed object counts as present until step 8 of the frame in which it was destroyed;
// handles to it turn empty then.
//
// The newest world is the current one; static look-ups (GameObject::Find, Time::DeltaTime,
// the resources registry) go through it. Worlds nest: destroying one makes the previous
// current again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FlagSet.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Scheduler.h"

namespace Engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Scene objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // An object of the resources registry: never updated, never found by scene look-ups.
    GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
    // Copies a template's (or any object's) tree with its components into the scene.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Destroys an object (with its children) or a component at the end of this frame, or
    // at the end of the first frame at which `delay` seconds of game time have passed.
    void Destroy(Object* object, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    // Destroys every object not marked to survive, at once; used between scenes.
    void UnloadScene();

    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : components)
            if (auto* found = dynamic_cast<T*>(component); found && Findable(component, includeInactive))
                return found;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : components)
            if (auto* match = dynamic_cast<T*>(component); match && Findable(component, includeInactive))
                found.push_back(match);
        return found;
    }
    // Root objects of the scene, in creation order.
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects.size() - objectHoles; }

    // The change counter that objects stamp their changes with (GameObject::TreeStamp); never 0.
    uint64_t NextStamp() { return ++stamps; }
    // The root objects as RootObjects() gives them, kept until objects come, go or change
    // parent (the list is followed as they do, so asking again costs little).
    const std::vector<GameObject*>& Roots() const;
    // The roots whose tree holds a component of a ComponentRole::kUI role (GameObject::TreeRoles),
    // in the same order; kept until such a tree comes, goes or gains or loses its last UI part.
    const std::vector<GameObject*>& UIRoots() const;
    // Makes the next Roots() gather the roots from every object again.
    void RootsChanged() { rootsRebuild = true; }
    // Counts the components attached and destroyed.
    uint64_t ComponentChanges() const { return componentChanges; }
    // Counts the changes of any object's tree: its components, its parent, an active flag.
    uint64_t TreeChanges() const { return treeChanges; }
    void NoteTreeChange() { ++treeChanges; }
    // Counts the requests to destroy an object or a component that took effect.
    uint64_t DestroyRequests() const { return destroyRequests; }
    // Different for every world made during the program's run.
    uint64_t Serial() const { return serial; }
    // Whether a host shows this world (a window); headless worlds are not drawn, and what only
    // moves what is seen may skip its work there.
    bool IsDrawn() const { return drawn; }
    // Being drawn rouses the components asleep until then (SleepUntilDrawn).
    void SetDrawn(bool shown);

    // Puts the frame step of `sleeper` to sleep until `watched` is destroyed, or until the
    // sleeper is roused as ever (enabled again, its object activated again): for a step with
    // nothing to do while something lives. Nothing happens to a component without a frame step.
    void SleepUntilGone(Component* sleeper, const Component* watched);
    // The same until this world is drawn: for a step that only changes what is seen.
    void SleepUntilDrawn(Component* sleeper);

    // One frame of `deltaSeconds` real time.
    void Tick(float deltaSeconds);
    // Sends the quit notification to every live component.
    void Quit();
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);

    // Engine services that take part in the frame; one of each type, made on first request.
    template <class T> T& System() {
        for (auto& system : systems)
            if (auto* found = dynamic_cast<T*>(system.get())) return *found;
        systems.push_back(std::make_unique<T>());
        return static_cast<T&>(*systems.back());
    }
    template <class T> T* FindSystem() const {
        for (auto& system : systems)
            if (auto* found = dynamic_cast<T*>(system.get())) return found;
        return nullptr;
    }

    TimeState time;
    ApplicationState application;
    Scheduler scheduler;
    Resources resources;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject* NewObject(std::string name, Transform* parent, bool isTemplate);
    GameObject* AddObject(std::unique_ptr<GameObject> object);
    // The root list: an object that became a root, one that stopped being one or is gone.
    void BecameRoot(GameObject* object);
    void LeftRoots(GameObject* object);
    void UIRootsChanged() { uiRootsKnown = false; }
    // A component that could not start or update when last looked at may be able to now (it was
    // enabled, or its object became active): it is looked at again. Start steps and frame steps
    // never look at components that are waiting otherwise.
    void Rouse(Component* component);
    void RouseTree(GameObject* object); // every component of an active tree
    static bool CanRun(const Component* component);
    void WakeSleepersOf(const Component* watched);
    void OnComponentAttached(Component* component);
    void Wake(Component* component);   // Awake, then OnEnable if enabled and active
    void Activate(GameObject* object); // Awake and OnEnable down the tree as it becomes active
    void Deactivate(GameObject* object);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void MarkForDestruction(Object* object);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void EndOfFrame();
    void Forget(Component* component); // out of the component list and the start queue
    void Unqueue(Object* object);
    void CompactLists();
    void QueueToStart(Component* component);
    void RunSystems(FramePhase phase);
    bool Findable(const Component* component, bool includeInactive) const;
    GameObject* CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                          std::vector<std::pair<const GameObject*, GameObject*>>& created);

    struct TimedDestruction {
        Handle<Object> object;
        double dueTime;
    };

    // Destruction leaves an empty place in these lists (each member knows its place), so it
    // costs the same however long they are; the places are closed up once they make up half a
    // list, at the end of a frame.
    std::vector<std::unique_ptr<GameObject>> objects; // scene and templates
    std::vector<Component*> components;               // scene components, creation order
    // Those with a frame step, in that order, each with its object (fetched ahead with it: one
    // cache line holds both, as awake ones lie far apart in the list).
    struct Updater {
        Component* component;
        GameObject* owner;
    };
    std::vector<Updater> updaters;
    // For each updater: clear once it was found unable to update (not started, disabled, inactive
    // or being destroyed), until it is roused; the frame step skips those without touching them.
    FlagSet updaterAwake;
    // Components asleep until something happens. A list is tidied (the gone and the doubled
    // dropped) once it has grown to twice its size.
    struct Sleepers {
        std::vector<Handle<Component>> list;
        size_t tidyAt = 64;
        void Add(Component* sleeper);
    };
    bool HasFrameStep(const Component* component) const; // it is in the list of updaters
    void Sleep(Component* sleeper, Sleepers& sleepers);
    void Wake(std::vector<Handle<Component>> sleepers);
    std::unordered_map<const Component*, Sleepers> sleepersOf; // by the component awaited gone
    Sleepers undrawnSleepers;
    // Not started yet and worth looking at in the next start step. Those that could not start
    // when looked at wait outside it (Component::startParked) until they are roused. The start
    // step takes them in creation order; a roused one may be queued out of it.
    std::vector<Component*> startQueue;
    uint64_t startQueueLast = 0; // the latest creation order queued since the queue was emptied
    bool startQueueSorted = true;
    std::vector<Component*> startBatch; // the start step's scratch lists, kept for their room
    std::vector<Component*> startScan;
    std::vector<Object*> destroyQueue;                // destruction asked for this frame
    uint64_t stamps = 1;
    uint64_t componentChanges = 0;
    uint64_t treeChanges = 0;
    uint64_t destroyRequests = 0;
    uint64_t serial;
    bool drawn = false;
    // Scene roots as they change; a root that stops being one leaves an empty place that
    // Roots() closes up. Roots() hands out a copy taken after the last change, which stays as
    // it is while its caller walks it, whatever the walk changes.
    mutable std::vector<GameObject*> liveRoots;
    mutable std::vector<GameObject*> roots;
    mutable bool rootsTaken = false;
    mutable size_t rootHoles = 0;
    mutable bool rootsSorted = true; // by GameObject::creationSequence
    mutable uint64_t rootsLast = 0;  // the latest creation sequence in the list
    mutable bool rootsRebuild = false;
    mutable std::vector<GameObject*> uiRoots;
    mutable bool uiRootsKnown = false;
    uint64_t nextObjectSequence = 0;
    size_t objectHoles = 0;
    size_t componentHoles = 0;
    size_t updaterHoles = 0;
    bool updating = false; // inside the frame step: the component list keeps its places
    std::vector<TimedDestruction> timedDestructions;
    std::vector<std::unique_ptr<FrameSystem>> systems;
    uint64_t nextCreationOrder = 0;
    World* previous = nullptr;
    std::vector<Component*>* wakeQueue = nullptr; // set while a clone is being assembled
    struct CloneScratch {
        CloneMap map;
        std::vector<std::pair<const GameObject*, GameObject*>> created;
        std::vector<std::pair<GameObject*, std::unique_ptr<Component>>> copies;
        std::vector<Component*> toWake;
    };
    std::vector<std::unique_ptr<CloneScratch>> cloneScratch; // free ones
};

} // namespace Engine
