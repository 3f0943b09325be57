#pragma once
// A half-line from an origin along a direction; ray casts and camera picking use it.
#include "engine/math/Vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward(); // kept unit length by the constructor

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    // The point `distance` units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
