#pragma once
// The result of a ray cast, and whether ray casts see trigger volumes.
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0; // from the ray's origin
    Vector3 normal;     // of the surface hit, facing the ray
};

enum class QueryTriggers {
    Collide, // triggers are hit like any other collider
    Ignore,
};

} // namespace Engine
