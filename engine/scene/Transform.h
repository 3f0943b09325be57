#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class GameObject;
class World;

class Transform {
public:
    Transform(GameObject* owner, World* world) : gameObject(owner), world(world) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;

    // Local values, relative to the parent.
    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) {
        localPosition = value;
        Shifted();
    }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value) {
        localRotation = value.Normalized();
        Moved();
    }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        localRotation = Quaternion::Euler(degrees);
        Moved();
    }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) {
        localScale = value;
        Moved();
    }

    // World values.
    Vector3 Position() const;
    void SetPosition(Vector3 value);
    Quaternion Rotation() const;
    void SetRotation(Quaternion value);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    // Changes whenever the world pose may have changed: this transform or one above it moved,
    // turned, was scaled or changed parent. Whatever is worked out from the pose holds while the
    // stamp stays the same. Stamps come from the world's change counter and are never 0.
    uint64_t PoseStamp() const;
    // Starts loading what reading or moving the local pose reads and writes (the pose stamp
    // too), for a loop that does so soon; the kept world pose is left out.
    void PrefetchPose() const {
        __builtin_prefetch(&world);
        __builtin_prefetch(&localPosition);
        __builtin_prefetch(&localScale);
    }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocalMatrix().MultiplyPoint3x4(world);
    }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    // Hierarchy.
    Transform* Parent() const { return parent; }
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    // A child by name, or by a path of names such as "JellyBox/Body".
    Transform* Find(std::string_view path) const;
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend class World;
    // Out of the parent's children; the caller settles the world's root list.
    void DetachFromParent();
    // The local values changed: what is kept of the world pose here and below is stale.
    void Moved();
    // The local position alone changed: the world rotation and the world matrix's axes (its first
    // three columns) still hold here; below, everything is stale.
    void Shifted();

    // What moving a transform and stamping its pose read and write comes first, in one cache
    // line where the object holding the transform lets it; the kept world pose follows.
    World* const world; // the object's, whose counter hands out pose stamps
    Transform* parent = nullptr;
    // The stamp handed out since the last move, 0 when none was. A transform below holds one
    // only while this one does.
    mutable uint64_t poseStamp = 0;
    // The world pose as last worked out, kept until this transform or one above it moves. A
    // transform below knows its pose only while this one does; childPoseKnown tells that one
    // of the children may know its own, so that a move need not visit children that do not.
    mutable bool toWorldKnown = false;
    mutable bool toWorldAxesKnown = false; // toWorld's first three columns, when toWorldKnown is not
    mutable bool fromWorldKnown = false;
    mutable bool rotationKnown = false;
    mutable bool childPoseKnown = false;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    std::vector<Transform*> children;
    mutable Quaternion rotation;
    mutable Matrix4x4 toWorld;
    mutable std::unique_ptr<Matrix4x4> fromWorld; // made when first asked for: few objects are
};

} // namespace Engine
