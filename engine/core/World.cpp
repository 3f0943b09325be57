/*
 * Runs a game one frame at a time and owns its objects from creation through waking, starting and
 * updating to destruction. Attaching a component files it in lists by slot; Tick drains the start
 * queue, walks the awake updaters, steps the scheduler and the systems, then lets EndOfFrame
 * delete what was marked. Members remember their slots, so removal just leaves a hole, which
 * CompactLists or Roots closes later. Components that cannot run are passed over until Rouse puts
 * them back, so whatever enables or activates one must lead there.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"

namespace Engine {
namespace {
// Top of the chain of nested worlds. A dying world puts back the one it found here, so worlds must
// be destroyed in reverse order of creation.
World* currentWorld = nullptr;
uint64_t worldsMade = 0;
} // namespace

World::World() : serial(++worldsMade), previous(currentWorld) {
    currentWorld = this;
}

World::~World() {
    // Tear down without callbacks into game code: the game is over.
    scheduler.Clear();
    // Systems and raw pointer lists go before the objects they may point to. currentWorld changes
    // last, so a destructor that asks for the current world still finds this one if it is the
    // newest.
    systems.clear();
    components.clear();
    updaters.clear();
    startQueue.clear();
    roots.clear();
    liveRoots.clear();
    uiRoots.clear();
    objects.clear();
    currentWorld = previous;
}

World& World::Current() {
    if (currentWorld == nullptr) {
        Log::Error("no world exists; create an Engine::World first");
        // The constructor makes the fallback current, so later calls find it through currentWorld
        // and skip this branch and its error.
        static World fallback;
        return fallback;
    }
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

// ---- Creation ---------------------------------------------------------------------------

GameObject* World::AddObject(std::unique_ptr<GameObject> object) {
    GameObject* added = object.get();
    // CompactLists renumbers worldSlot, while creationSequence stays for life and orders the
    // roots.
    added->worldSlot = objects.size();
    added->creationSequence = ++nextObjectSequence;
    objects.push_back(std::move(object));
    added->TreeChanged();
    return added;
}

GameObject* World::NewObject(std::string name, Transform* parent, bool isTemplate) {
    GameObject* object = AddObject(std::make_unique<GameObject>(this, std::move(name), isTemplate));
    if (parent != nullptr)
        object->transform->SetParent(parent, false);
    else
        BecameRoot(object);
    return object;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    bool underTemplate = parent != nullptr && parent->gameObject->IsTemplate();
    return NewObject(std::move(name), parent, underTemplate);
}

GameObject* World::CreateTemplate(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

void World::OnComponentAttached(Component* component) {
    component->creationOrder = ++nextCreationOrder;
    ++componentChanges;
    GameObject* owner = component->gameObject;
    // A template's component gets a creation number but enters no list, so it is not woken,
    // started or updated.
    if (owner->IsTemplate()) return;
    component->worldSlot = components.size();
    components.push_back(component);
    if (component->HasUpdate()) {
        component->updateSlot = updaters.size();
        updaters.push_back({component, owner});
        updaterAwake.PushBack(); // roused when it starts
    }
    QueueToStart(component);
    // While Instantiate attaches the parts of a clone, waking is put off until the whole tree is
    // there; otherwise Awake runs at once.
    if (wakeQueue != nullptr) {
        wakeQueue->push_back(component);
        return;
    }
    Wake(component);
}

// Watches whether the queue is still sorted. Only an order below the latest one queued, as when a
// parked component 5 returns after 9, clears the flag and makes the next start step sort.
void World::QueueToStart(Component* component) {
    component->startSlot = static_cast<int64_t>(startQueue.size());
    startQueue.push_back(component);
    if (component->creationOrder < startQueueLast)
        startQueueSorted = false;
    else
        startQueueLast = component->creationOrder;
}

// Brings a waiting component back: a parked one rejoins the start queue, a started one gets its
// update flag set again. A second call changes nothing more. Whether the component can really run
// is not asked here; Tick checks that.
void World::Rouse(Component* component) {
    if (component->startParked) {
        component->startParked = false;
        QueueToStart(component);
    }
    if (component->started && HasFrameStep(component)) updaterAwake.Set(component->updateSlot, true);
}

void World::RouseTree(GameObject* object) {
    if (!object->activeSelf) return;
    for (size_t i = 0; i < object->components.size(); ++i)
        Rouse(object->components[i].get());
    for (Transform* child : object->transform->Children())
        RouseTree(child->gameObject);
}

void World::Wake(Component* component) {
    GameObject* owner = component->gameObject;
    if (owner->ActiveInHierarchy() && !component->awoken && !component->IsDestroyRequested()) {
        // Set before the call, so that an Awake which leads back here does not run twice.
        component->awoken = true;
        component->Awake();
        // Awake may have disabled or destroyed the component or deactivated its object, so all
        // three are asked again.
        if (component->enabled && !component->IsDestroyRequested() && owner->ActiveInHierarchy())
            EnableComponent(component);
    }
}

// Copies only the objects, parent before child, and lists each pair in created; Instantiate adds
// the components once the whole tree stands. A copy is made as a scene object even when the
// original is a template.
GameObject* World::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                             std::vector<std::pair<const GameObject*, GameObject*>>& created) {
    GameObject* copy = AddObject(std::make_unique<GameObject>(this, original.name, false));
    created.emplace_back(&original, copy);
    map.Add(&original, copy);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->activeSelf = original.activeSelf;
    Transform* from = original.transform;
    Transform* to = copy->transform;
    to->children.reserve(from->children.size());
    if (parent != nullptr)
        to->SetParent(parent, false);
    else
        BecameRoot(copy);
    to->localPosition = from->localPosition;
    to->localRotation = from->localRotation;
    to->localScale = from->localScale;
    to->Moved();
    for (Transform* child : from->Children())
        CloneTree(*child->gameObject, to, map, created);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    // The lists of a clone are kept for the next one; an Awake may clone again meanwhile.
    std::unique_ptr<CloneScratch> scratch;
    // A nested Instantiate takes a scratch set of its own, so the lists of the outer call stay
    // untouched. Clones nested three deep leave three sets for reuse.
    if (cloneScratch.empty()) {
        scratch = std::make_unique<CloneScratch>();
    } else {
        scratch = std::move(cloneScratch.back());
        cloneScratch.pop_back();
    }
    CloneMap& map = scratch->map;
    auto& created = scratch->created;
    auto& copies = scratch->copies;
    auto& toWake = scratch->toWake;
    GameObject* root = CloneTree(original, parent, map, created);

    // Copy the components of the whole tree first, so that references between them can be
    // pointed at the copies before any of them wakes up.
    for (const auto& [source, copy] : created) {
        copy->components.reserve(source->components.size());
        for (const auto& component : source->components) {
            if (component->IsDestroyRequested()) continue;
            auto cloned = component->CloneComponent();
            map.Add(component.get(), cloned.get());
            copies.emplace_back(copy, std::move(cloned));
        }
    }
    for (auto& [owner, component] : copies)
        component->RemapReferences(map);
    // Every component of the clone is attached before any of them wakes, so an Awake can find
    // the components of the whole tree.
    wakeQueue = &toWake;
    for (auto& [owner, component] : copies)
        owner->Attach(std::move(component));
    // Cleared before the first Awake: a component that an Awake adds must wake at once, not join
    // the list being walked below.
    wakeQueue = nullptr;
    for (Component* component : toWake)
        Wake(component);
    map.Clear();
    created.clear();
    copies.clear();
    toWake.clear();
    cloneScratch.push_back(std::move(scratch));
    return root;
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    GameObject* copy = Instantiate(original, parent);
    // By now Awake and OnEnable of an active copy have run with the copied local pose. Start waits
    // for Tick and so sees this position.
    copy->transform->SetPosition(position);
    copy->transform->SetRotation(rotation);
    return copy;
}

// ---- Activation -------------------------------------------------------------------------

void World::EnableComponent(Component* component) {
    // The flag pairs the callbacks: OnEnable cannot come twice without an OnDisable between,
    // whatever path leads here. It is set before the call, so a nested request returns at once.
    if (component->onEnableCalled) return;
    component->onEnableCalled = true;
    component->OnEnable();
}

void World::DisableComponent(Component* component) {
    if (!component->onEnableCalled) return;
    component->onEnableCalled = false;
    component->OnDisable();
}

void World::Activate(GameObject* object) {
    if (!object->activeSelf || object->IsTemplate()) return;
    // Components may be added while we walk; index the list.
    for (size_t i = 0; i < object->components.size(); ++i) {
        Component* component = object->components[i].get();
        if (component->IsDestroyRequested()) continue;
        // Roused first, so that a parked component is back in the start queue and a sleeping frame
        // step resumes.
        Rouse(component);
        if (!component->awoken) {
            component->awoken = true;
            component->Awake();
        }
        if (component->enabled && object->ActiveInHierarchy()) EnableComponent(component);
    }
    // A copy, since Awake or OnEnable may add or move children while the walk goes on.
    std::vector<Transform*> children = object->transform->Children();
    for (Transform* child : children)
        Activate(child->gameObject);
}

void World::Deactivate(GameObject* object) {
    for (size_t i = 0; i < object->components.size(); ++i) {
        Component* component = object->components[i].get();
        scheduler.StopRoutinesOf(component);
        DisableComponent(component);
    }
    std::vector<Transform*> children = object->transform->Children();
    for (Transform* child : children)
        if (child->gameObject->activeSelf) Deactivate(child->gameObject);
}

// ---- Destruction ------------------------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    if (object == nullptr || object->destroyRequested) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object); gameObject && gameObject->IsTemplate()) {
        Log::Error("a template cannot be destroyed: " + gameObject->name);
        return;
    }
    if (delay > 0) {
        // The due time counts scaled seconds: asked at 10 with a delay of 2, the object goes at
        // the end of the first frame whose time reaches 12. The handle allows for the object being
        // destroyed earlier in another way.
        timedDestructions.push_back({Handle<Object>(object), time.time + delay});
        return;
    }
    MarkForDestruction(object);
}

void World::MarkForDestruction(Object* object) {
    if (object->destroyRequested) return;
    object->destroyRequested = true;
    ++destroyRequests;
    object->destroySlot = static_cast<int64_t>(destroyQueue.size());
    destroyQueue.push_back(object);
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        // Components are flagged but not queued, as DestroyNow deletes them with their owner.
        // Child objects get queue places of their own, which DestroyNow empties when it reaches
        // them through the parent.
        for (auto& component : gameObject->components)
            component->destroyRequested = true;
        for (Transform* child : gameObject->transform->Children())
            MarkForDestruction(child->gameObject);
    }
}

void World::DestroyComponentNow(Component* component) {
    // The callbacks run while the component is still registered. Forget then takes its pointer out
    // of the lists before the erase frees it.
    DisableComponent(component);
    scheduler.StopRoutinesOf(component);
    if (component->awoken) component->OnDestroy();
    Forget(component);
    GameObject* owner = component->gameObject; // the erase below deletes the component
    // Roles are read before the erase, while the component still exists.
    owner->CountRoles(component->Roles(), -1);
    std::erase_if(owner->components, [&](const auto& entry) { return entry.get() == component; });
    owner->ComponentsChanged();
}

void World::DestroyNow(GameObject* object) {
    // Children first, so a parent's OnDestroy still sees a consistent tree above it.
    while (!object->transform->children.empty())
        DestroyNow(object->transform->children.back()->gameObject);
    // Separate passes: the components are all disabled before the first OnDestroy, and the
    // OnDestroy calls finish before any of them leaves the world's lists, so they can still find
    // one another.
    for (auto& component : object->components) {
        DisableComponent(component.get());
        scheduler.StopRoutinesOf(component.get());
    }
    for (auto& component : object->components)
        if (component->awoken) component->OnDestroy();
    for (auto& component : object->components) {
        Forget(component.get());
        Unqueue(component.get());
    }
    object->transform->DetachFromParent();
    LeftRoots(object);
    Unqueue(object);
    const size_t slot = object->worldSlot;
    if (slot < objects.size() && objects[slot].get() == object) {
        objects[slot].reset();
        ++objectHoles;
    }
}

void World::Forget(Component* component) {
    ++componentChanges;
    // Done while the component still exists, because its address is the key its sleepers are filed
    // under.
    if (!sleepersOf.empty()) WakeSleepersOf(component);
    const size_t slot = component->worldSlot;
    // The comparison guards against a component that was never listed, such as a template's.
    if (slot < components.size() && components[slot] == component) {
        components[slot] = nullptr;
        ++componentHoles;
    }
    if (HasFrameStep(component)) {
        const size_t update = component->updateSlot;
        updaters[update] = {};
        updaterAwake.Set(update, false);
        ++updaterHoles;
    }
    if (component->startSlot >= 0) {
        startQueue[static_cast<size_t>(component->startSlot)] = nullptr;
        component->startSlot = -1;
    }
}

bool World::HasFrameStep(const Component* component) const {
    const size_t update = component->updateSlot;
    return update < updaters.size() && updaters[update].component == component;
}

void World::Sleep(Component* sleeper, Sleepers& sleepers) {
    updaterAwake.Set(sleeper->updateSlot, false);
    sleepers.Add(sleeper);
}

// A sleeper roused by another path keeps its handle here, so sleeping again adds a double. At the
// threshold, empty handles are dropped, and sorting brings equal ones together for unique. If 40
// remain, the next tidying comes at 80; if 10 remain, at 64.
void World::Sleepers::Add(Component* sleeper) {
    list.emplace_back(sleeper);
    if (list.size() < tidyAt) return;
    std::erase_if(list, [](const Handle<Component>& handle) { return !handle; });
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return std::less<>()(a.Get(), b.Get()); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    tidyAt = std::max<size_t>(64, 2 * list.size());
}

void World::SleepUntilGone(Component* sleeper, const Component* watched) {
    if (watched != nullptr && HasFrameStep(sleeper)) Sleep(sleeper, sleepersOf[watched]);
}

void World::SleepUntilDrawn(Component* sleeper) {
    if (!drawn && HasFrameStep(sleeper)) Sleep(sleeper, undrawnSleepers);
}

void World::SetDrawn(bool shown) {
    drawn = shown;
    if (shown) Wake(std::exchange(undrawnSleepers, {}).list);
}

void World::WakeSleepersOf(const Component* watched) {
    const auto found = sleepersOf.find(watched);
    if (found == sleepersOf.end()) return;
    // Moved out first, as erasing the entry destroys the list it holds.
    std::vector<Handle<Component>> sleepers = std::move(found->second.list);
    sleepersOf.erase(found);
    Wake(std::move(sleepers));
}

void World::Wake(std::vector<Handle<Component>> sleepers) {
    for (const Handle<Component>& sleeper : sleepers)
        if (Component* component = sleeper.Get()) Rouse(component);
}

void World::Unqueue(Object* object) {
    if (object->destroySlot < 0) return;
    // Nulled rather than erased, because EndOfFrame may be walking this queue by index.
    destroyQueue[static_cast<size_t>(object->destroySlot)] = nullptr;
    object->destroySlot = -1;
}

void World::CompactLists() {
    // The update loop walks by slot, so renumbering under it would skip components; UnloadScene
    // can lead here from inside an Update.
    if (updating) return;
    // Of 100 places, 49 holes are left alone and 50 are closed up, which spreads the cost over
    // many removals. The entries keep their order, so creation order holds.
    if (objectHoles > 0 && 2 * objectHoles >= objects.size()) {
        std::erase(objects, nullptr);
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->worldSlot = i;
        objectHoles = 0;
    }
    if (componentHoles > 0 && 2 * componentHoles >= components.size()) {
        std::erase(components, nullptr);
        for (size_t i = 0; i < components.size(); ++i)
            components[i]->worldSlot = i;
        componentHoles = 0;
    }
    if (updaterHoles > 0 && 2 * updaterHoles >= updaters.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < updaters.size(); ++i) {
            if (updaters[i].component == nullptr) continue;
            updaters[kept] = updaters[i];
            // kept never passes i, so no flag is overwritten before it has been read.
            updaterAwake.Set(kept, updaterAwake.Test(i));
            updaters[kept].component->updateSlot = kept;
            ++kept;
        }
        updaters.resize(kept);
        updaterAwake.Resize(kept);
        updaterHoles = 0;
    }
}

void World::EndOfFrame() {
    for (auto& timed : timedDestructions)
        if (Object* object = timed.object.Get(); object && time.time >= timed.dueTime)
            MarkForDestruction(object);
    // Also drops entries whose object was destroyed or marked by another request before its time
    // came.
    std::erase_if(timedDestructions, [&](const TimedDestruction& timed) {
        return !timed.object || timed.object->IsDestroyRequested();
    });

    // OnDestroy may ask for more destruction; keep going until the queue is empty. What is
    // destroyed with its parent leaves its place empty.
    for (size_t i = 0; i < destroyQueue.size(); ++i) {
        Object* object = destroyQueue[i];
        if (object == nullptr) continue;
        Unqueue(object);
        if (auto* gameObject = dynamic_cast<GameObject*>(object))
            DestroyNow(gameObject);
        else if (auto* component = dynamic_cast<Component*>(object))
            DestroyComponentNow(component);
    }
    destroyQueue.clear();
    CompactLists();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    // UnloadScene asks only roots, so the flag goes to the root: passing a child keeps the entire
    // tree around it.
    object->transform->Root()->gameObject->persistent = true;
}

void World::UnloadScene() {
    for (GameObject* root : RootObjects())
        if (!root->persistent) MarkForDestruction(root);
    EndOfFrame();
}

// ---- Look-ups ---------------------------------------------------------------------------

bool World::Findable(const Component* component, bool includeInactive) const {
    return includeInactive || component->gameObject->ActiveInHierarchy();
}

void World::BecameRoot(GameObject* object) {
    if (object->IsTemplate() || object->rootSlot != GameObject::kNoRootSlot) return;
    // An object that leaves its parent late may be older than the last root listed, say sequence 3
    // after 8; Roots then sorts before it hands out the list.
    if (object->creationSequence < rootsLast)
        rootsSorted = false;
    else
        rootsLast = object->creationSequence;
    object->rootSlot = liveRoots.size();
    liveRoots.push_back(object);
    rootsTaken = false;
    if (object->TreeRoles() & ComponentRole::kUI) UIRootsChanged();
}

void World::LeftRoots(GameObject* object) {
    const size_t slot = object->rootSlot;
    if (slot == GameObject::kNoRootSlot) return;
    liveRoots[slot] = nullptr;
    object->rootSlot = GameObject::kNoRootSlot;
    ++rootHoles;
    rootsTaken = false;
    if (object->TreeRoles() & ComponentRole::kUI) UIRootsChanged();
}

// Brings the list up to date in steps that run only when needed: gather from all objects, close
// holes and sort, copy for callers. The reference is to that copy, which a later call refills
// after a change; RootObjects gives the caller a list of its own.
const std::vector<GameObject*>& World::Roots() const {
    if (rootsRebuild) {
        for (GameObject* root : liveRoots)
            if (root != nullptr) root->rootSlot = GameObject::kNoRootSlot;
        liveRoots.clear();
        for (const auto& object : objects)
            if (object && !object->IsTemplate() && object->transform->Parent() == nullptr) {
                object->rootSlot = liveRoots.size();
                liveRoots.push_back(object.get());
            }
        rootHoles = 0;
        // The objects list runs in creation order, so what is gathered from it needs no sort.
        rootsSorted = true;
        rootsLast = liveRoots.empty() ? 0 : liveRoots.back()->creationSequence;
        rootsRebuild = false;
        rootsTaken = false;
        uiRootsKnown = false;
    }
    if (rootHoles > 0 || !rootsSorted) {
        // Holes go before the sort, since the comparison reads through both pointers.
        std::erase(liveRoots, nullptr);
        if (!rootsSorted)
            std::sort(liveRoots.begin(), liveRoots.end(), [](const GameObject* a, const GameObject* b) {
                return a->creationSequence < b->creationSequence;
            });
        for (size_t i = 0; i < liveRoots.size(); ++i)
            liveRoots[i]->rootSlot = i;
        rootHoles = 0;
        rootsSorted = true;
        rootsLast = liveRoots.empty() ? 0 : liveRoots.back()->creationSequence;
    }
    if (!rootsTaken) {
        roots = liveRoots;
        rootsTaken = true;
    }
    return roots;
}

const std::vector<GameObject*>& World::UIRoots() const {
    // Roots comes first because a rebuild there clears uiRootsKnown.
    const std::vector<GameObject*>& all = Roots();
    if (!uiRootsKnown) {
        uiRoots.clear();
        for (GameObject* root : all)
            if (root->TreeRoles() & ComponentRole::kUI) uiRoots.push_back(root);
        uiRootsKnown = true;
    }
    return uiRoots;
}

std::vector<GameObject*> World::RootObjects() const {
    return Roots();
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // A path: its first name is an active root object (a leading "/" names the root).
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        // For A/B/C, first is A, and B/C is looked up below it. For /A no slash is left, so the
        // root itself is the answer. If the rest is not found, the search goes on with the next
        // root of the same name.
        std::string_view first = path.substr(0, slash);
        for (GameObject* root : RootObjects()) {
            if (root->name != first || !root->ActiveInHierarchy()) continue;
            if (slash == std::string_view::npos) return root;
            Transform* found = root->transform->Find(path.substr(slash + 1));
            if (found && found->gameObject->ActiveInHierarchy()) return found->gameObject;
        }
        return nullptr;
    }
    for (const auto& object : objects)
        if (object && !object->IsTemplate() && object->name == nameOrPath && object->ActiveInHierarchy())
            return object.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects)
        if (object && !object->IsTemplate() && object->tag == tag && object->ActiveInHierarchy())
            return object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects)
        if (object && !object->IsTemplate() && object->tag == tag && object->ActiveInHierarchy())
            found.push_back(object.get());
    return found;
}

// ---- The frame --------------------------------------------------------------------------

void World::RunSystems(FramePhase phase) {
    // Walked by index with the size read each time, since a Step may call System and add to the
    // list; a system added for this phase still runs in it.
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]->Phase() == phase) systems[i]->Step(*this);
}

namespace {
constexpr size_t kFetchAhead = 8;
} // namespace

// Component::IsActiveAndEnabled and not being destroyed, worked out here for the frame's loops.
bool World::CanRun(const Component* component) {
    return component->enabled && component->gameObject->ActiveInHierarchy() && !component->IsDestroyRequested();
}

void World::Tick(float deltaSeconds) {
    RunSystems(FramePhase::Input);

    time.frameCount += 1;
    // Under the default maximum a stall of 0.5 s counts as 1/3 s, and a timeScale of 2 then makes
    // deltaTime 2/3. Negative input counts as 0.
    time.unscaledDeltaTime = std::max(0.0f, std::min(deltaSeconds, time.maximumDeltaTime));
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += time.unscaledDeltaTime;

    // Start steps, in creation order; a Start may create components (or enable or activate
    // waiting ones) that then start in this frame too. Those that cannot start wait outside
    // the queue until they are roused.
    while (!startQueue.empty()) {
        // The queue is swapped out so that a Start can queue newcomers without touching the list
        // being read; the swapped-in lists bring their old room with them. No game code runs until
        // each startSlot below is reset, so nobody uses a slot that refers to the old queue.
        std::vector<Component*> scan;
        scan.swap(startScan);
        scan.swap(startQueue);
        if (!startQueueSorted) {
            std::erase(scan, nullptr);
            std::sort(scan.begin(), scan.end(), [](const Component* a, const Component* b) {
                return a->creationOrder < b->creationOrder;
            });
        }
        startQueueSorted = true;
        startQueueLast = 0;
        std::vector<Component*> batch;
        batch.swap(startBatch);
        for (size_t i = 0; i < scan.size(); ++i) {
            if (i + kFetchAhead < scan.size()) __builtin_prefetch(scan[i + kFetchAhead]);
            if (i + kFetchAhead / 2 < scan.size())
                if (const Component* ahead = scan[i + kFetchAhead / 2]) __builtin_prefetch(ahead->gameObject);
            Component* component = scan[i];
            if (component == nullptr) continue;
            component->startSlot = -1;
            if (CanRun(component))
                batch.push_back(component);
            else
                component->startParked = true;
        }
        scan.clear();
        startScan.swap(scan);
        if (batch.empty()) {
            startBatch.swap(batch);
            break;
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            if (i + kFetchAhead < batch.size()) __builtin_prefetch(batch[i + kFetchAhead]);
            Component* component = batch[i];
            // Rouse sets the update flag only on a started component, so this comes first. Since
            // both precede Start, the first Update can follow in the same frame.
            component->started = true;
            Rouse(component);
            component->Start();
        }
        batch.clear();
        startBatch.swap(batch);
    }

    // Frame steps in creation order. One that cannot update is marked asleep here and not looked
    // at again until it is roused.
    const size_t count = updaters.size();
    updating = true;
    // The awake components a few places ahead and their objects are fetched early: they lie all
    // over memory. `fetched` is the last one fetched, `ahead` how many of them lie past i.
    size_t fetched = 0;
    size_t ahead = 0;
    for (size_t i = updaterAwake.Next(0); i < count && i < updaters.size(); i = updaterAwake.Next(i + 1)) {
        // Keeps up to eight awake entries prefetched. If all are awake, i = 0 fetches 1 to 8; at i
        // = 1 seven of them still lie ahead, so only 9 is added. Once the walk has caught up with
        // fetched, the count starts over.
        if (fetched <= i) {
            fetched = i;
            ahead = 0;
        } else if (ahead > 0) {
            --ahead;
        }
        for (; ahead < kFetchAhead; ++ahead) {
            const size_t next = updaterAwake.Next(fetched + 1);
            if (next >= count) break;
            fetched = next;
            __builtin_prefetch(updaters[next].component);
            __builtin_prefetch(updaters[next].owner);
        }
        Component* component = updaters[i].component;
        if (component != nullptr && component->started && CanRun(component))
            component->Update();
        else
            updaterAwake.Set(i, false);
    }
    // Cleared before EndOfFrame, or CompactLists would return without closing any holes.
    updating = false;

    scheduler.Step(time);
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Physics);
    EndOfFrame();
}

void World::Quit() {
    application.quitRequested = true;
    // A copy, because a callback may attach components and so reallocate the list. NotifyPause and
    // NotifyFocus copy it for the same reason.
    std::vector<Component*> live = components;
    for (Component* component : live)
        if (component != nullptr) component->OnApplicationQuit();
}

void World::NotifyPause(bool paused) {
    std::vector<Component*> live = components;
    for (Component* component : live)
        if (component != nullptr) component->OnApplicationPause(paused);
}

void World::NotifyFocus(bool focused) {
    std::vector<Component*> live = components;
    for (Component* component : live)
        if (component != nullptr) component->OnApplicationFocus(focused);
}

} // namespace Engine
