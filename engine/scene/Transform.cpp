/*
 * Answers world pose queries from caches filled on demand and keeps the scene tree's links in
 * order. A query climbs to the root through the same query on the parent, filling each level's
 * cache on the way, while a setter writes the local value and clears caches downward through
 * Moved() or Shifted(). That downward walk may stop early only because no child fills a cache
 * without its parent filling one too and having childPoseKnown set. Code that adds a cached value
 * must keep both halves of that rule.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/GameObject.h"

namespace Engine {

Vector3 Transform::Position() const {
    return parent == nullptr ? localPosition : parent->LocalToWorldMatrix().MultiplyPoint3x4(localPosition);
}

void Transform::SetPosition(Vector3 value) {
    // The parent's matrix is undone: under an unrotated parent at x 10 with scale 2, world x 14
    // becomes local x 2.
    localPosition = parent == nullptr ? value : parent->WorldToLocalMatrix().MultiplyPoint3x4(value);
    Shifted();
}

Quaternion Transform::Rotation() const {
    if (!rotationKnown) {
        rotation = parent == nullptr ? localRotation : parent->Rotation() * localRotation;
        rotationKnown = true;
        if (parent != nullptr) parent->childPoseKnown = true;
    }
    return rotation;
}

void Transform::SetRotation(Quaternion value) {
    // Rotation() multiplies parent by local, so the parent's inverse goes on the left here.
    // Normalizing keeps rounding errors from building up over repeated sets.
    localRotation = (parent == nullptr ? value : parent->Rotation().Inverse() * value).Normalized();
    Moved();
}

Vector3 Transform::LossyScale() const {
    // Scales are multiplied per component up the chain, without regard to rotations between the
    // levels, and nothing is cached.
    Vector3 scale = localScale;
    for (const Transform* at = parent; at != nullptr; at = at->parent)
        scale = Vector3::Scale(scale, at->localScale);
    return scale;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    if (!toWorldKnown && toWorldAxesKnown) {
        // Only the local position changed: the last column, which TRS makes the position and 1,
        // is worked out as the full product works it out, and the axes stay.
        const Vector4 last(localPosition, 1.0f);
        if (parent == nullptr) {
            toWorld(0, 3) = last.x;
            toWorld(1, 3) = last.y;
            toWorld(2, 3) = last.z;
            toWorld(3, 3) = last.w;
        } else {
            const Matrix4x4 above = parent->LocalToWorldMatrix();
            for (int row = 0; row < 4; ++row)
                toWorld(row, 3) = Vector4::Dot(above.GetRow(row), last);
            parent->childPoseKnown = true;
        }
        toWorldKnown = true;
    }
    if (!toWorldKnown) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
        // The parent stands on the left, so a point is first placed by the local values and then
        // by everything above.
        toWorld = parent == nullptr ? local : parent->LocalToWorldMatrix() * local;
        toWorldKnown = toWorldAxesKnown = true;
        if (parent != nullptr) parent->childPoseKnown = true;
    }
    return toWorld;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    if (!fromWorldKnown) {
        // LocalToWorldMatrix() also fills the caches above and marks the parent, so this method
        // needs no marking of its own.
        const Matrix4x4 inverse = LocalToWorldMatrix().Inverse();
        if (fromWorld == nullptr)
            fromWorld = std::make_unique<Matrix4x4>(inverse);
        else
            *fromWorld = inverse;
        fromWorldKnown = true;
    }
    return *fromWorld;
}

uint64_t Transform::PoseStamp() const {
    if (poseStamp == 0) {
        if (parent != nullptr) {
            // The returned stamp is not used. The call gives the parent a nonzero stamp, without
            // which the parent's Moved() could return early and leave this stamp standing after a
            // move.
            parent->PoseStamp();
            parent->childPoseKnown = true;
        }
        poseStamp = world->NextStamp();
    }
    return poseStamp;
}

void Transform::Moved() {
    // A cache filled below would have filled one here, so repeated moves between two queries walk
    // the subtree once at most.
    if (!toWorldKnown && !toWorldAxesKnown && !fromWorldKnown && !rotationKnown && poseStamp == 0)
        return; // nor is anything below
    toWorldKnown = toWorldAxesKnown = fromWorldKnown = rotationKnown = false;
    poseStamp = 0;
    if (!childPoseKnown) return; // no child keeps a pose of its own
    childPoseKnown = false;
    for (Transform* child : children)
        child->Moved();
}

void Transform::Shifted() {
    // The flags for the axes and the rotation stay set, which is what opens the short path in
    // LocalToWorldMatrix().
    toWorldKnown = fromWorldKnown = false;
    poseStamp = 0;
    if (!childPoseKnown) return;
    childPoseKnown = false;
    for (Transform* child : children)
        child->Moved();
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 forward = worldTarget - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is left
    // alone.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    if (newParent != nullptr && newParent->IsChildOf(this)) return; // would make a cycle
    // The world values and the active state depend on the old chain of parents, so they are read
    // before detaching.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    const bool wasActive = gameObject->ActiveInHierarchy();
    const bool wasRoot = parent == nullptr;
    DetachFromParent();
    parent = newParent;
    if (parent != nullptr) {
        parent->children.push_back(this);
        // Counted once the new parent is linked, just as DetachFromParent() counts down while the
        // old one still is.
        gameObject->CountRolesAbove(1);
    }
    gameObject->ForgetActive();
    gameObject->TreeChanged();
    if (wasRoot && parent != nullptr) gameObject->world->LeftRoots(gameObject);
    if (!wasRoot && parent == nullptr) gameObject->world->BecameRoot(gameObject);
    if (!wasActive && gameObject->ActiveInHierarchy()) gameObject->world->RouseTree(gameObject);
    if (worldPositionStays) {
        // Both setters convert through the new parent, which is already in place here.
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = parent == nullptr ? Vector3::One() : parent->LossyScale();
        // A world scale of 6 under a parent of scale 2 becomes 3 locally. Under a parent scale of
        // 0 no local value could restore it, so the world value is taken unchanged instead of
        // dividing by zero.
        auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                      divide(scale.z, parentScale.z)};
    }
    // Needed in both cases: localScale was written directly above, and with worldPositionStays
    // false the same local values now mean another world pose.
    Moved();
}

// The parent pointer is cleared last, since the steps before it still work through it. A root is
// left as it is.
void Transform::DetachFromParent() {
    if (parent == nullptr) return;
    gameObject->CountRolesAbove(-1);
    // Children are destroyed last first, so the last place is the usual one.
    auto& siblings = parent->children;
    if (!siblings.empty() && siblings.back() == this)
        siblings.pop_back();
    else
        std::erase(siblings, this);
    parent->gameObject->TreeChanged();
    parent = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* child : children) {
        if (child->gameObject->name != first) continue;
        if (slash == std::string_view::npos) return child;
        // When several children share a name, a failed search below one goes on to the next, so
        // "A/B" finds B under a second A if the first has none.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::Root() {
    Transform* at = this;
    while (at->parent != nullptr)
        at = at->parent;
    return at;
}

// A transform counts as a child of itself, so SetParent()'s cycle test covers the whole subtree
// including its top. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->parent)
        if (at == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent == nullptr) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    std::erase(siblings, this);
    // The index is clamped after removal, so it means the place in the finished list: moving A to
    // 2 in A, B, C leaves B, C, and inserting at 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    gameObject->TreeChanged();
}

void Transform::SetAsLastSibling() {
    // The count is one past the last place, and the clamp in SetSiblingIndex() brings it back.
    if (parent != nullptr) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

} // namespace Engine
