#pragma once
// Base of everything that lives in the scene, and the handles that refer to it.
//
// A handle names its object's liveness slot and the slot's generation when the handle was
// made. The slot's generation moves on when the object is really destroyed (at the end of the
// frame in which destruction was asked for), so every handle to it turns empty at that moment,
// wherever it is kept. Slots lie side by side in one table: objects made together, like the
// parts of one ball, check their liveness in the same cache line, and a handle is copied
// without touching any shared count.
#include <cstddef>
#include <cstdint>

#include "engine/core/ObjectMemory.h"
#include "engine/core/Prefetch.h"

namespace Engine {

// The table of liveness slots. Scene objects live on one thread, and so does the table.
class LivenessSlots {
public:
    static uint32_t Generation(uint32_t slot) { return generations[slot]; }
    // Starts loading a slot's entry, for a loop that checks it soon.
    static void Prefetch(uint32_t slot) { __builtin_prefetch(generations + slot); }
    // A slot no live object holds; slot 0 is never handed out.
    static uint32_t Take();
    // The object holding the slot is gone: its handles turn empty, and the slot is reused.
    static void Release(uint32_t slot);

private:
    static inline uint32_t* generations = nullptr;
};

class Object {
public:
    Object();
    // A copy is a new object: it gets its own identity and liveness slot.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static void* operator new(std::size_t size) { return ObjectMemory::Take(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { ObjectMemory::Give(memory, size); }

    uint64_t InstanceId() const { return instanceId; }
    // True from the request to destroy this object until it is gone.
    bool IsDestroyRequested() const { return destroyRequested; }

    // Taken with the first handle to this object: most objects never get one.
    uint32_t LivenessSlot() const {
        if (livenessSlot == 0) livenessSlot = LivenessSlots::Take();
        return livenessSlot;
    }

private:
    friend class World;
    uint64_t instanceId;
    int64_t destroySlot = -1; // place in the world's destruction queue, -1 when not queued
    mutable uint32_t livenessSlot = 0;
    bool destroyRequested = false;
};

// A reference to a scene object or component that turns empty once the object is destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : pointer(object) {
        if (object) {
            slot = object->LivenessSlot();
            generation = LivenessSlots::Generation(slot);
        }
    }
    template <class U> Handle(const Handle<U>& other) : pointer(other.Get()) {
        if (pointer) {
            slot = other.slot;
            generation = other.generation;
        }
    }

    T* Get() const { return pointer && LivenessSlots::Generation(slot) == generation ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }
    // Start loading the object (the whole of it, or the line of one member) and what tells
    // whether it lives, for a loop that will look at it soon; it need not be alive.
    void Prefetch() const {
        if (!pointer) return;
        PrefetchWhole(pointer);
        LivenessSlots::Prefetch(slot);
    }
    template <class Member> void Prefetch(Member T::*member) const {
        if (!pointer) return;
        __builtin_prefetch(&(pointer->*member));
        LivenessSlots::Prefetch(slot);
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class> friend class Handle;
    T* pointer = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

} // namespace Engine
