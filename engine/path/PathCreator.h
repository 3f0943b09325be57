#pragma once
// The Bezier path component of a scene object (the gutter).
//
// The path is built in the object's local space; look-ups answer in world space through the
// object's transform. Clones of a template share the built path: it is immutable.
#include <memory>

#include "engine/path/BezierPath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

class PathCreator : public Behaviour<PathCreator> {
public:
    void SetPath(std::shared_ptr<const BezierPath> built) { path = std::move(built); }
    const BezierPath* Path() const { return path.get(); }
    bool HasPath() const { return path != nullptr; }

    float Length() const { return path ? path->Length() : 0.0f; }
    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const {
        if (!path) return transform->Position();
        return transform->TransformPoint(path->GetPointAtDistance(distance, end));
    }
    Vector3 GetDirectionAtDistance(float distance,
                                   EndOfPathInstruction end = EndOfPathInstruction::Loop) const {
        if (!path) return transform->Forward();
        return transform->TransformDirection(path->GetDirectionAtDistance(distance, end)).Normalized();
    }
    float GetClosestDistanceAlongPath(Vector3 worldPoint) const {
        return path ? path->GetClosestDistanceAlongPath(transform->InverseTransformPoint(worldPoint)) : 0.0f;
    }

private:
    std::shared_ptr<const BezierPath> path;
};

} // namespace Engine
