#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "engine/core/Prefetch.h"
#include "engine/core/RadixSort.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"

namespace Engine {
namespace {

// Shapes closer than this still count as touching for collisions, so a body resting on
// another after its push-out keeps its contact instead of starting a new one every frame.
constexpr float kContactSkin = 0.01f;

// How many places ahead the walks over colliders and bodies fetch them.
constexpr uint32_t kFetchAhead = 8;
constexpr uint32_t kRadixSortFrom = 512; // touches

// The registries keep each member's index in its slot, so removal is a swap with the last.
template <class T, class SlotOf> void AddTo(std::vector<T*>& list, T* item, uint64_t serial, SlotOf slotOf) {
    PhysicsSlot& slot = slotOf(item);
    if (slot.Registered()) return;
    slot.index = static_cast<int>(list.size());
    slot.serial = serial;
    list.push_back(item);
}

template <class T, class SlotOf> void RemoveFrom(std::vector<T*>& list, T* item, SlotOf slotOf) {
    PhysicsSlot& slot = slotOf(item);
    if (!slot.Registered()) return;
    const auto index = static_cast<size_t>(slot.index);
    list[index] = list.back();
    slotOf(list[index]).index = static_cast<int>(index);
    list.pop_back();
    slot.index = -1;
}

Vector3 VelocityOf(const Rigidbody* body) {
    return body ? body->velocity : Vector3::Zero();
}

// Calls `call` on every component of the receiver's object that is not being destroyed, for
// as long as both colliders live. Components added by a call wait for the next notification.
template <class Call>
void NotifyComponents(const Handle<Collider>& receiver, const Handle<Collider>& other, Call call) {
    if (!receiver || !other) return;
    GameObject* object = receiver->gameObject;
    const Handle<GameObject> alive(object);
    const size_t count = object->Components().size();
    for (size_t i = 0; i < count; ++i) {
        if (!alive || !other || i >= object->Components().size()) return;
        Component* component = object->Components()[i].get();
        if (!component->IsDestroyRequested()) call(*component);
    }
}

} // namespace

// ---- Registry ---------------------------------------------------------------------------

void PhysicsSystem::Register(Collider* collider) {
    if (collider->slot.Registered()) return;
    AddTo(colliders, collider, ++nextSerial, [](Collider* c) -> PhysicsSlot& { return c->slot; });
    ++registryChanges;
    Proxy proxy;
    proxy.collider = collider;
    proxy.transform = collider->transform;
    proxy.serial = collider->slot.serial;
    proxy.object = collider->gameObject;
    proxies.push_back(proxy);
}
// The proxy follows its collider's swap with the last, in the broad phase too.
void PhysicsSystem::Unregister(Collider* collider) {
    if (!collider->slot.Registered()) return;
    ++registryChanges;
    const auto index = static_cast<uint32_t>(collider->slot.index);
    const auto last = static_cast<uint32_t>(proxies.size() - 1);
    broadPhase.Remove(index);
    if (index != last) {
        broadPhase.Renumber(last, index);
        proxies[index] = proxies[last];
    }
    proxies.pop_back();
    RemoveFrom(colliders, collider, [](Collider* c) -> PhysicsSlot& { return c->slot; });
}
void PhysicsSystem::Register(Rigidbody* body) {
    ++bodyChanges;
    AddTo(bodies, body, ++nextSerial, [](Rigidbody* r) -> PhysicsSlot& { return r->slot; });
}
void PhysicsSystem::Unregister(Rigidbody* body) {
    ++bodyChanges;
    RemoveFrom(bodies, body, [](Rigidbody* r) -> PhysicsSlot& { return r->slot; });
}
void PhysicsSystem::NoteBodyChange() {
    ++bodyChanges;
}

// ---- The step ---------------------------------------------------------------------------

void PhysicsSystem::Step(World& world) {
    // The bodies that are not kinematic, in the order of all bodies, chosen again when bodies
    // came, went or changed kind.
    if (bodyChanges != bodyChangesAtStep) {
        moving.clear();
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (i + kFetchAhead < bodies.size()) bodies[i + kFetchAhead]->PrefetchFlags();
            if (!bodies[i]->kinematic) moving.push_back(bodies[i]);
        }
    }
    const float deltaTime = world.time.deltaTime;
    for (Rigidbody* body : moving)
        if (body->IsDynamic()) body->Integrate(deltaTime, gravity);
    // Without a change to any object's tree, each collider's root and attached body stay; and
    // without a destruction asked for or a body coming, going or changing kind, whether that
    // body takes part and moves.
    const bool treesKept = world.TreeChanges() == treeChangesAtStep;
    const bool bodiesKept =
        treesKept && world.DestroyRequests() == destroyRequestsAtStep && bodyChanges == bodyChangesAtStep;
    treeChangesAtStep = world.TreeChanges();
    destroyRequestsAtStep = world.DestroyRequests();
    bodyChangesAtStep = bodyChanges;
    UpdateProxies(treesKept, bodiesKept);
    FindTouches();
    PushApart();
    Notify(world);
}

// What the update of a proxy reads, a few proxies ahead.
void PhysicsSystem::Prefetch(const Proxy& proxy, bool bodiesKept) {
    PrefetchWhole(proxy.collider);
    proxy.transform->PrefetchPose();
    if (proxy.attached && (!bodiesKept || !proxy.present)) proxy.attached->PrefetchFlags();
}

// What a pair test reads of a proxy.
void PhysicsSystem::PrefetchForPairs(const Proxy& proxy) {
    PrefetchWhole(&proxy);
}

// A proxy changes when its shape does, when it starts taking part, or when what decides its
// pairs does (its body, the body's kind, the trigger flag). One moving with a dynamic body
// counts as changed in every step: its collisions carry velocities and push it out.
void PhysicsSystem::UpdateProxies(bool treesKept, bool bodiesKept) {
    changed.clear();
    changedMarks.assign(proxies.size(), 0);
    steadySerials.assign(proxies.size(), 0);
    for (uint32_t i = 0; i < proxies.size(); ++i) {
        if (i + kFetchAhead < proxies.size()) {
            Prefetch(proxies[i + kFetchAhead], bodiesKept);
            broadPhase.Prefetch(i + kFetchAhead);
        }
        Proxy& proxy = proxies[i];
        const Collider* collider = proxy.collider;
        if (collider->IsDestroyRequested()) {
            if (proxy.present) broadPhase.Remove(i);
            proxy.present = false;
            continue;
        }
        if (!treesKept || proxy.rootStamp == 0) {
            const Transform* root = proxy.transform;
            const GameObject* rootObject = proxy.object;
            if (root->Parent() != nullptr) {
                do
                    root = root->Parent();
                while (root->Parent() != nullptr);
                rootObject = root->gameObject;
            }
            if (root != proxy.root || rootObject->TreeStamp() != proxy.rootStamp || proxy.rootStamp == 0) {
                proxy.attached = collider->AttachedRigidbody();
                proxy.root = root;
                proxy.rootStamp = rootObject->TreeStamp();
            }
        }
        // Kept bodies keep their kind too: a change of kind counts as a body change.
        Rigidbody* body = proxy.body;
        bool dynamic = proxy.dynamic;
        if (!bodiesKept || !proxy.present) {
            body = proxy.attached;
            if (body && !body->TakesPart()) body = nullptr;
            dynamic = body && !body->kinematic;
        }
        const WorldShape& shape = collider->CachedWorldShape();
        const bool moved = !proxy.present || collider->shapeCache.version != proxy.shapeVersion;
        proxy.changed = moved || dynamic || body != proxy.body || dynamic != proxy.dynamic ||
                        collider->isTrigger != proxy.isTrigger;
        if (moved) {
            proxy.shape = shape;
            proxy.alignedBox = proxy.shape.IsAlignedFiniteBox();
            broadPhase.Set(i, proxy.shape.Bounds().Expanded(kContactSkin));
        }
        proxy.body = body;
        proxy.present = true;
        proxy.isTrigger = collider->isTrigger;
        proxy.dynamic = dynamic;
        proxy.shapeVersion = collider->shapeCache.version;
        if (proxy.changed) {
            changed.push_back(i);
            changedMarks[i] = 1;
        } else {
            steadySerials[i] = proxy.serial;
        }
    }
    // The cell size suits the bounds it was chosen for; choose again when their number has
    // changed much.
    const size_t count = broadPhase.Count();
    const size_t before = broadPhase.CountAtRebuild();
    if (count > 2 * before || 2 * count < before)
        broadPhase.Rebuild();
    else if (broadPhase.EmptyCells() > 2 * broadPhase.CellsInUse() + 1024)
        broadPhase.Compact();
}

void PhysicsSystem::FindTouches() {
    touches.clear();
    touchCollisions.clear();
    penetrations.clear();
    contactsIndexed = registryChanges == registryChangesAtStep;
    registryChangesAtStep = registryChanges;
    // Every pair with a changed proxy is tested, once. When most changed, a walk over the
    // grid's cells finds them with less work than a query for each.
    if (4 * changed.size() > broadPhase.Count()) {
        broadPhase.ForEachMarkedPair(
            [&](uint32_t id) { return changedMarks[id] != 0; }, changed,
            [&](uint32_t a, uint32_t b) { TestPair(proxies[a], proxies[b]); },
            [&](uint32_t id) { PrefetchForPairs(proxies[id]); });
    } else {
        for (uint32_t index : changed) {
            const Proxy& proxy = proxies[index];
            broadPhase.ForEachOverlap(
                index, [&](uint32_t other) { return other < index && changedMarks[other] != 0; },
                [&](uint32_t other) { TestPair(proxy, proxies[other]); });
        }
    }
    SortTouches();
    std::sort(penetrations.begin(), penetrations.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
}

// The touches are large: their keys are sorted with their places, then the touches are moved
// into that order. A touch's pair is taken once, so its serials alone order it; while they fit
// in 32 bits each (always, short of billions of registrations) both go in one number, the
// first above the bits the largest serial needs. Many such numbers are sorted digit by digit.
//
// The grid gives the pairs in much the same order from one step to the next, so when there are
// as many as in the last step, the keys are first put in the order the last step's sort gave:
// they are then mostly in order already, or nearly, and an insertion sort finishes them. The
// keys being unique, the result is the same however it is reached.
void PhysicsSystem::SortTouches() {
    const auto count = static_cast<uint32_t>(touches.size());
    const bool packed = nextSerial <= UINT32_MAX;
    const bool again = lastPlaces.size() == count;
    const int serialBits = std::bit_width(nextSerial);
    order.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t place = again ? lastPlaces[i] : i;
        const ContactKey& key = touches[place].key;
        order.push_back({packed ? key.low << serialBits | key.high : 0, place});
    }
    auto before = [&](const KeyAndPlace& x, const KeyAndPlace& y) {
        return packed ? x.rank < y.rank : touches[x.place].key < touches[y.place].key;
    };
    auto sortAll = [&] {
        if (packed && count >= kRadixSortFrom)
            RadixSort(order, orderScratch, 2 * serialBits, [](const KeyAndPlace& entry) { return entry.rank; });
        else
            std::sort(order.begin(), order.end(), before);
    };
    // A few steps back for each key at most; past that, the order has changed too much.
    size_t budget = again ? 2 * size_t{count} + 16 : 0;
    for (size_t i = 1; i < order.size(); ++i) {
        if (!before(order[i], order[i - 1])) continue;
        const KeyAndPlace item = order[i];
        size_t at = i;
        for (; at > 0 && budget > 0 && before(item, order[at - 1]); --at, --budget)
            order[at] = order[at - 1];
        order[at] = item;
        if (budget == 0) {
            sortAll();
            break;
        }
    }
    lastPlaces.clear();
    sortedTouches.clear();
    for (const KeyAndPlace& entry : order) {
        lastPlaces.push_back(entry.place);
        sortedTouches.push_back(touches[entry.place]);
    }
    std::swap(touches, sortedTouches);
}

// A contact between proxies that did not change still touches, as it did. While no collider
// registered or left, its proxies are still where they were.
bool PhysicsSystem::Untouched(Contact& contact) const {
    if (!contactsIndexed) {
        const Collider* a = contact.a.Get();
        const Collider* b = contact.b.Get();
        if (!a || !b || !a->slot.Registered() || !b->slot.Registered()) return false;
        contact.proxyA = static_cast<uint32_t>(a->slot.index);
        contact.proxyB = static_cast<uint32_t>(b->slot.index);
    }
    return steadySerials[contact.proxyA] == contact.key.low && steadySerials[contact.proxyB] == contact.key.high;
}

void PhysicsSystem::TestPair(const Proxy& first, const Proxy& second) {
    const Proxy* a = &first;
    const Proxy* b = &second;
    if (a->serial > b->serial) std::swap(a, b);
    if (a->object == b->object) return;
    if (a->body && a->body == b->body) return;
    const WorldShape& shapeA = a->shape;
    const WorldShape& shapeB = b->shape;

    Touch touch;
    touch.key = {a->serial, b->serial, ContactKind::Trigger};
    touch.proxyA = static_cast<uint32_t>(a - proxies.data());
    touch.proxyB = static_cast<uint32_t>(b - proxies.data());
    if (a->isTrigger || b->isTrigger) {
        if (!a->body && !b->body) return;
        if (!(a->alignedBox && b->alignedBox ? AlignedBoxesTouch(shapeA, shapeB) : ShapesTouch(shapeA, shapeB))) return;
    } else {
        Rigidbody* movingA = a->dynamic ? a->body : nullptr;
        Rigidbody* movingB = b->dynamic ? b->body : nullptr;
        if (!movingA && !movingB) return;
        const ShapeContact shape = Engine::Penetration(shapeA, shapeB);
        if (shape.depth <= -kContactSkin) return;
        touch.key.kind = ContactKind::Collision;
        touch.collision = static_cast<uint32_t>(touchCollisions.size());
        touchCollisions.push_back({shape.point, shape.normal, VelocityOf(b->body) - VelocityOf(a->body)});
        if (shape.depth > 0) penetrations.push_back({movingA, movingB, shape.normal, shape.depth, touch.key});
    }
    touches.push_back(touch);
}

void PhysicsSystem::PushApart() {
    for (const Penetration& p : penetrations) {
        const float inverseA = p.a ? p.a->InverseMass() : 0.0f;
        const float inverseB = p.b ? p.b->InverseMass() : 0.0f;
        const float total = inverseA + inverseB;
        const Vector3 approach = VelocityOf(p.a) - VelocityOf(p.b);
        const float closing = std::min(0.0f, Vector3::Dot(approach, p.normal));
        const Vector3 impulse = p.normal * (-closing / total);
        if (p.a) {
            p.a->transform->Translate(p.normal * (p.depth * inverseA / total));
            p.a->velocity += impulse * inverseA;
        }
        if (p.b) {
            p.b->transform->Translate(p.normal * (-p.depth * inverseB / total));
            p.b->velocity -= impulse * inverseB;
        }
    }
}

// The new contacts are the untouched old ones and this step's touches, in key order. When
// every touch continues an old contact (no pair started), the contacts are thinned in place.
const std::vector<PhysicsSystem::Contact>& PhysicsSystem::TakeTouches() {
    ended.clear();
    auto before = [](const Contact& contact, const ContactKey& key) { return contact.key < key; };
    // Whether a touch starts a pair: looked up one by one while they are few, else found by a
    // walk over both lists together, in key order.
    bool anyNew = false;
    if (4 * touches.size() > contacts.size()) {
        size_t at = 0;
        for (const Touch& touch : touches) {
            while (at < contacts.size() && contacts[at].key < touch.key)
                ++at;
            if (at == contacts.size() || contacts[at].key != touch.key) {
                anyNew = true;
                break;
            }
            ++at;
        }
    } else {
        anyNew = std::any_of(touches.begin(), touches.end(), [&](const Touch& touch) {
            const auto found = std::lower_bound(contacts.begin(), contacts.end(), touch.key, before);
            return found == contacts.end() || found->key != touch.key;
        });
    }
    size_t next = 0; // in touches
    if (!anyNew) {
        size_t kept = 0;
        for (size_t old = 0; old < contacts.size(); ++old) {
            Contact& contact = contacts[old];
            const bool continued = next < touches.size() && touches[next].key == contact.key;
            if (continued) {
                contact.proxyA = touches[next].proxyA;
                contact.proxyB = touches[next].proxyB;
                ++next;
            }
            if (!continued && !Untouched(contact)) {
                ended.push_back(std::move(contact));
                continue;
            }
            if (kept != old) contacts[kept] = std::move(contact);
            ++kept;
        }
        contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(kept), contacts.end());
        return ended;
    }
    for (Contact& contact : contacts) {
        for (; next < touches.size() && touches[next].key < contact.key; ++next)
            nextContacts.push_back(ContactOf(touches[next]));
        if (next < touches.size() && touches[next].key == contact.key) {
            contact.proxyA = touches[next].proxyA;
            contact.proxyB = touches[next].proxyB;
            ++next;
            nextContacts.push_back(std::move(contact));
        } else if (Untouched(contact)) {
            nextContacts.push_back(std::move(contact));
        } else {
            ended.push_back(std::move(contact));
        }
    }
    for (; next < touches.size(); ++next)
        nextContacts.push_back(ContactOf(touches[next]));
    std::swap(contacts, nextContacts);
    nextContacts.clear();
    return ended;
}

// A pair that starts touching in this step.
PhysicsSystem::Contact PhysicsSystem::ContactOf(const Touch& touch) const {
    Contact contact;
    contact.key = touch.key;
    contact.a = proxies[touch.proxyA].collider;
    contact.b = proxies[touch.proxyB].collider;
    contact.proxyA = touch.proxyA;
    contact.proxyB = touch.proxyB;
    if (touch.collision != kNoCollision) {
        const TouchCollision& collision = touchCollisions[touch.collision];
        contact.point = collision.point;
        contact.normal = collision.normal;
        contact.relativeVelocity = collision.relativeVelocity;
    }
    return contact;
}

// Notifications may disable or destroy colliders; every pair is checked again before its
// call, and the walk over the contacts never holds an iterator across a call.
void PhysicsSystem::Notify(const World& world) {
    const uint64_t sentBefore = notificationsSent;
    const uint64_t destroysBefore = world.DestroyRequests();
    const uint64_t registryBefore = registryChanges;
    for (const Contact& contact : TakeTouches())
        if (contact.key.kind == ContactKind::Trigger) SendTriggerExit(contact);
    ended.clear();
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (contacts[i].entered || !StillValid(contacts[i])) continue;
        contacts[i].entered = true;
        const Contact contact = contacts[i];
        SendEnter(contact);
    }
    // Pairs broken by the notifications themselves end now, while both objects exist. Only a
    // destruction asked for or a collider coming or going can have broken one.
    if (notificationsSent == sentBefore) return;
    if (world.DestroyRequests() == destroysBefore && registryChanges == registryBefore) return;
    for (bool removed = true; removed;) {
        removed = false;
        for (size_t i = 0; i < contacts.size();) {
            if (StillValid(contacts[i])) {
                ++i;
                continue;
            }
            const Contact gone = contacts[i];
            contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            if (gone.entered && gone.key.kind == ContactKind::Trigger) SendTriggerExit(gone);
        }
    }
}

// While no collider registered or left since the touches were found, both colliders of a
// contact are still registered under its serials: only a destruction asked for since can
// have ended it.
bool PhysicsSystem::StillValid(const Contact& contact) const {
    if (registryChanges == registryChangesAtStep)
        return !proxies[contact.proxyA].collider->IsDestroyRequested() &&
               !proxies[contact.proxyB].collider->IsDestroyRequested();
    const Collider* a = contact.a.Get();
    const Collider* b = contact.b.Get();
    return a && b && a->TakesPart() && b->TakesPart() && a->slot.serial == contact.key.low &&
           b->slot.serial == contact.key.high;
}

void PhysicsSystem::SendEnter(const Contact& contact) {
    ++notificationsSent;
    if (contact.key.kind == ContactKind::Trigger) {
        NotifyComponents(contact.a, contact.b, [&](Component& c) { c.OnTriggerEnter(*contact.b); });
        NotifyComponents(contact.b, contact.a, [&](Component& c) { c.OnTriggerEnter(*contact.a); });
        return;
    }
    auto record = [&](const Handle<Collider>& other, float sign) {
        Collision collision;
        collision.collider = other.Get();
        collision.rigidbody = other->AttachedRigidbody();
        collision.gameObject = other->gameObject;
        collision.point = contact.point;
        collision.normal = contact.normal * sign;
        collision.relativeVelocity = contact.relativeVelocity * sign;
        return collision;
    };
    NotifyComponents(contact.a, contact.b, [&](Component& c) { c.OnCollisionEnter(record(contact.b, 1)); });
    NotifyComponents(contact.b, contact.a, [&](Component& c) { c.OnCollisionEnter(record(contact.a, -1)); });
}

void PhysicsSystem::SendTriggerExit(const Contact& contact) {
    ++notificationsSent;
    NotifyComponents(contact.a, contact.b, [&](Component& c) { c.OnTriggerExit(*contact.b); });
    NotifyComponents(contact.b, contact.a, [&](Component& c) { c.OnTriggerExit(*contact.a); });
}

// ---- Ray casts --------------------------------------------------------------------------

template <class Visit>
void PhysicsSystem::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                            Visit visit) const {
    if (ray.direction.Normalized() == Vector3::Zero()) return;
    const Ray unit(ray.origin, ray.direction);
    for (Collider* collider : colliders) {
        if (!collider->TakesPart()) continue;
        if (triggers == QueryTriggers::Ignore && collider->isTrigger) continue;
        const int layer = collider->gameObject->layer;
        if (layer < 0 || layer >= Layers::kCount || ((layerMask >> layer) & 1u) == 0) continue;
        const auto shapeHit = RaycastShape(unit, collider->CachedWorldShape());
        if (!shapeHit || shapeHit->distance > maxDistance) continue;
        visit(RaycastHit{collider, unit.GetPoint(shapeHit->distance), shapeHit->distance, shapeHit->normal});
    }
}

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                            QueryTriggers triggers) const {
    bool found = false;
    CastRay(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& candidate) {
        if (found && candidate.distance >= hit.distance) return;
        hit = candidate;
        found = true;
    });
    return found;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                  QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    CastRay(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

} // namespace Engine
