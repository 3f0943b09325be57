#pragma once
// The physics of one world: rigid body motion, trigger and collision notifications, ray casts.
//
// Each frame, in the physics phase:
//   1. dynamic rigid bodies move by their velocity (gravity, added forces, drag);
//   2. every collider taking part gets its world shape (kept while its transform and size
//      stay); a uniform grid kept between steps finds the pairs whose bounds meet, and the
//      exact shapes decide which really touch. Only pairs with a collider that changed (moved,
//      resized, came in, or its trigger flag or body changed; one with a dynamic body always
//      counts as changed) are tested again; the rest keep what they had;
//   3. colliding pairs are pushed apart, in the pair order of the notifications;
//   4. notifications go out: first the exits, then the enters, each in a fixed pair order.
//
// Which pairs notify:
//   - a trigger pair has at least one trigger and at least one rigid body (kinematic or not)
//     between the two colliders; it gets OnTriggerEnter when it starts to overlap and
//     OnTriggerExit when it stops;
//   - a collision pair has two non-trigger colliders and at least one dynamic (non-kinematic)
//     body; it gets OnCollisionEnter when they start to touch (within a small skin, so a body
//     resting on another keeps its contact);
//   - colliders of the same object, or moving with the same body, never pair.
// Every component of each collider's object gets the call (the argument is the other
// collider), enabled or not, except components being destroyed.
//
// A collider that is disabled, deactivated or asked to be destroyed stops overlapping: its
// pairs get OnTriggerExit at the next physics step, both objects still being there. If that
// happens during a notification, the exits follow in the same step, and enters still queued
// for it are dropped. A collider destroyed outright without a physics step in between (a
// timed destruction that falls due at the end of a frame, or a scene unload) leaves its pairs
// without an exit: there is no collider left to pass.
//
// Collision response: overlapping shapes are pushed apart along the contact normal, shared by
// inverse mass (kinematic bodies and colliders without a body do not move), and the velocity
// at which they approach is removed (no bounce, no friction, no rotation).
#include <compare>
#include <cstdint>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Ray.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shapes.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

class PhysicsSystem : public FrameSystem {
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    FramePhase Phase() const override { return FramePhase::Physics; }
    void Step(World& world) override;

    // Ray casts against the colliders taking part, hitting only shapes the ray enters from
    // outside, at a distance of at most maxDistance, on a layer in layerMask.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                       QueryTriggers triggers) const;

    size_t ColliderCount() const { return colliders.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    enum class ContactKind : uint8_t { Trigger, Collision };
    struct ContactKey {
        uint64_t low = 0;  // registration serial of collider a
        uint64_t high = 0; // and of collider b
        ContactKind kind = ContactKind::Trigger;
        auto operator<=>(const ContactKey&) const = default;
    };
    struct Contact {
        ContactKey key;
        Handle<Collider> a, b;
        bool entered = false; // the enter notification has gone out
        // Collisions: where they touch, the normal towards a, b's velocity minus a's.
        Vector3 point, normal, relativeVelocity;
        // The proxies of a and b in the step that found it; good while no collider has
        // registered or left since (registryChanges).
        uint32_t proxyA = 0, proxyB = 0;
    };
    // A pair found touching in this step, before it becomes a contact: kept small, as the step
    // writes, sorts and merges one for every pair. Its colliders are its proxies'; what a
    // collision adds waits in touchCollisions.
    static constexpr uint32_t kNoCollision = ~uint32_t{0};
    struct Touch {
        ContactKey key;
        uint32_t proxyA, proxyB;
        uint32_t collision = kNoCollision; // in touchCollisions
    };
    struct TouchCollision {
        Vector3 point, normal, relativeVelocity;
    };
    // What the step knows of a registered collider, kept from step to step at the collider's
    // registry index. A proxy that did not change since the last step keeps its pairs: they
    // were tested then and would be found the same again.
    struct Proxy {
        Collider* collider = nullptr;
        // The collider's transform and object, fixed for its life: kept here so that the step
        // reads them at once instead of one after the other through the collider.
        const Transform* transform = nullptr;
        Rigidbody* body = nullptr; // taking part, else null
        // The collider's attached body as last looked up, kept while its root's tree stays
        // unchanged: no component came or went and nothing changed parent there.
        Rigidbody* attached = nullptr;
        const Transform* root = nullptr;
        uint64_t rootStamp = 0;
        uint64_t shapeVersion = 0;
        // Copies of what pair tests read, so that they need not visit the collider.
        uint64_t serial = 0;
        const GameObject* object = nullptr;
        WorldShape shape;
        bool present = false; // taking part, and in the broad phase
        bool isTrigger = false;
        bool alignedBox = false; // shape.IsAlignedFiniteBox()
        bool dynamic = false;
        bool changed = false; // in this step: new, moved, or paired by other rules
    };
    struct Penetration {
        Rigidbody* a; // dynamic bodies only; null for what does not move
        Rigidbody* b;
        Vector3 normal; // towards a
        float depth;
        ContactKey key;
    };

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void NoteBodyChange(); // a body's kind changed

    // treesKept: no object's tree changed since the last step; bodiesKept: nor did any body
    // come, go or get asked to be destroyed, nor anything else.
    void UpdateProxies(bool treesKept, bool bodiesKept);
    static void Prefetch(const Proxy& proxy, bool bodiesKept);
    static void PrefetchForPairs(const Proxy& proxy);
    void FindTouches();
    void TestPair(const Proxy& first, const Proxy& second);
    void SortTouches();
    void PushApart();
    // Makes the touches the new contacts, with the old ones no change can have ended; returns
    // the old contacts that have ended.
    const std::vector<Contact>& TakeTouches();
    Contact ContactOf(const Touch& touch) const;
    bool Untouched(Contact& contact) const;
    void Notify(const World& world);
    bool StillValid(const Contact& contact) const;
    void SendEnter(const Contact& contact);
    void SendTriggerExit(const Contact& contact);
    template <class Visit>
    void CastRay(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                 Visit visit) const;

    std::vector<Collider*> colliders; // registered: enabled and active
    std::vector<Proxy> proxies;       // one for each registered collider, at the same index
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> moving; // the bodies that are not kinematic, as of the last step
    uint64_t nextSerial = 0;
    uint64_t registryChanges = 0; // colliders registered or left
    // The world's TreeChanges() and DestroyRequests() and the bodies' comings and goings, at
    // the last step.
    uint64_t treeChangesAtStep = ~uint64_t{0};
    uint64_t destroyRequestsAtStep = ~uint64_t{0};
    uint64_t bodyChanges = 0;
    uint64_t bodyChangesAtStep = ~uint64_t{0};
    uint64_t registryChangesAtStep = ~uint64_t{0};
    bool contactsIndexed = false; // the contacts' proxy indexes hold in this step
    uint64_t notificationsSent = 0;

    std::vector<Contact> contacts; // current, sorted by key
    // Working sets of a step, kept to save allocations.
    std::vector<uint32_t> changed;      // proxies that changed in this step
    std::vector<uint8_t> changedMarks; // 1 for those, by proxy
    std::vector<uint64_t> steadySerials; // by proxy: its serial if it is in and did not change, else 0
    std::vector<Touch> touches; // pairs with a changed proxy found touching in this step
    std::vector<TouchCollision> touchCollisions;
    struct KeyAndPlace {
        uint64_t rank; // both serials of the key in one number, when they fit
        uint32_t place;
    };
    std::vector<KeyAndPlace> order;
    std::vector<KeyAndPlace> orderScratch;
    std::vector<uint32_t> lastPlaces; // the last step's sorted order, as places in its touches
    std::vector<Touch> sortedTouches;
    std::vector<Contact> nextContacts;
    std::vector<Contact> ended;
    std::vector<Penetration> penetrations;
    BroadPhase broadPhase;
};

} // namespace Engine
