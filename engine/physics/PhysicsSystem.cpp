#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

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
    AddTo(colliders, collider, ++nextSerial, [](Collider* c) -> PhysicsSlot& { return c->slot; });
}
void PhysicsSystem::Unregister(Collider* collider) {
    RemoveFrom(colliders, collider, [](Collider* c) -> PhysicsSlot& { return c->slot; });
}
void PhysicsSystem::Register(Rigidbody* body) {
    AddTo(bodies, body, ++nextSerial, [](Rigidbody* r) -> PhysicsSlot& { return r->slot; });
}
void PhysicsSystem::Unregister(Rigidbody* body) {
    RemoveFrom(bodies, body, [](Rigidbody* r) -> PhysicsSlot& { return r->slot; });
}

// ---- The step ---------------------------------------------------------------------------

void PhysicsSystem::Step(World& world) {
    const float deltaTime = world.time.deltaTime;
    for (Rigidbody* body : bodies)
        if (body->IsDynamic()) body->Integrate(deltaTime, gravity);
    CollectProxies();
    FindTouches();
    PushApart();
    Notify();
}

void PhysicsSystem::CollectProxies() {
    proxies.clear();
    bounds.clear();
    for (Collider* collider : colliders) {
        if (!collider->TakesPart()) continue;
        Rigidbody* body = collider->AttachedRigidbody();
        if (body && !body->TakesPart()) body = nullptr;
        proxies.push_back({collider, body, collider->GetWorldShape()});
        bounds.push_back(proxies.back().shape.Bounds().Expanded(kContactSkin));
    }
}

void PhysicsSystem::FindTouches() {
    touches.clear();
    penetrations.clear();
    broadPhase.FindPairs(bounds, pairs);
    for (auto [first, second] : pairs) {
        const Proxy* a = &proxies[first];
        const Proxy* b = &proxies[second];
        if (a->collider->slot.serial > b->collider->slot.serial) std::swap(a, b);
        if (a->collider->gameObject == b->collider->gameObject) continue;
        if (a->body && a->body == b->body) continue;

        Touch touch;
        touch.key = {a->collider->slot.serial, b->collider->slot.serial, ContactKind::Trigger};
        if (a->collider->isTrigger || b->collider->isTrigger) {
            if (!a->body && !b->body) continue;
            if (!ShapesTouch(a->shape, b->shape)) continue;
        } else {
            Rigidbody* movingA = a->body && !a->body->isKinematic ? a->body : nullptr;
            Rigidbody* movingB = b->body && !b->body->isKinematic ? b->body : nullptr;
            if (!movingA && !movingB) continue;
            const ShapeContact shape = Engine::Penetration(a->shape, b->shape);
            if (shape.depth <= -kContactSkin) continue;
            touch.key.kind = ContactKind::Collision;
            touch.point = shape.point;
            touch.normal = shape.normal;
            touch.relativeVelocity = VelocityOf(b->body) - VelocityOf(a->body);
            if (shape.depth > 0) penetrations.push_back({movingA, movingB, shape.normal, shape.depth});
        }
        touch.a = a->collider;
        touch.b = b->collider;
        touches.push_back(touch);
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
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

const std::vector<PhysicsSystem::Contact>& PhysicsSystem::TakeTouches() {
    ended.clear();
    size_t old = 0;
    for (const Touch& touch : touches) {
        while (old < contacts.size() && contacts[old].key < touch.key)
            ended.push_back(std::move(contacts[old++]));
        if (old < contacts.size() && contacts[old].key == touch.key) {
            nextContacts.push_back(std::move(contacts[old++]));
            continue;
        }
        nextContacts.push_back(
            {touch.key, touch.a, touch.b, false, touch.point, touch.normal, touch.relativeVelocity});
    }
    while (old < contacts.size())
        ended.push_back(std::move(contacts[old++]));
    std::swap(contacts, nextContacts);
    nextContacts.clear();
    return ended;
}

// Notifications may disable or destroy colliders; every pair is checked again before its
// call, and the walk over the contacts never holds an iterator across a call.
void PhysicsSystem::Notify() {
    for (const Contact& contact : TakeTouches())
        if (contact.key.kind == ContactKind::Trigger) SendTriggerExit(contact);
    ended.clear();
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (contacts[i].entered || !StillValid(contacts[i])) continue;
        contacts[i].entered = true;
        const Contact contact = contacts[i];
        SendEnter(contact);
    }
    // Pairs broken by the notifications themselves end now, while both objects exist.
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

bool PhysicsSystem::StillValid(const Contact& contact) const {
    const Collider* a = contact.a.Get();
    const Collider* b = contact.b.Get();
    return a && b && a->TakesPart() && b->TakesPart() && a->slot.serial == contact.key.low &&
           b->slot.serial == contact.key.high;
}

void PhysicsSystem::SendEnter(const Contact& contact) {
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
        const auto shapeHit = RaycastShape(unit, collider->GetWorldShape());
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
