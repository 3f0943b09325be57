#pragma once
// Base of everything that lives in the scene, and the handles that refer to it.
//
// A handle shares a small liveness record with its object. The record is cleared when the
// object is really destroyed (at the end of the frame in which destruction was asked for), so
// every handle to it turns empty at that moment, wherever it is kept.
#include <cstdint>
#include <memory>

namespace Engine {

class Object;

struct Liveness {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    // A copy is a new object: it gets its own identity and liveness record.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t InstanceId() const { return instanceId; }
    // True from the request to destroy this object until it is gone.
    bool IsDestroyRequested() const { return destroyRequested; }

    // Made with the first handle to this object: most objects never get one.
    const std::shared_ptr<Liveness>& LivenessRecord() const {
        if (!liveness) MakeLivenessRecord();
        return liveness;
    }

private:
    friend class World;
    void MakeLivenessRecord() const;
    mutable std::shared_ptr<Liveness> liveness;
    uint64_t instanceId;
    int64_t destroySlot = -1; // place in the world's destruction queue, -1 when not queued
    bool destroyRequested = false;
};

// A reference to a scene object or component that turns empty once the object is destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : pointer(object), liveness(object ? object->LivenessRecord() : nullptr) {}
    template <class U>
    Handle(const Handle<U>& other)
        : pointer(other.Get()), liveness(pointer ? pointer->LivenessRecord() : nullptr) {}

    T* Get() const { return liveness && liveness->object ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        pointer = nullptr;
        liveness.reset();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* pointer = nullptr;
    std::shared_ptr<Liveness> liveness;
};

} // namespace Engine
