#pragma once
// What an object learns when a collision with another collider begins.
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, if it has one
    GameObject* gameObject = nullptr; // the other collider's object
    Vector3 point;                    // roughly where the two touch
    Vector3 normal;                   // unit, pointing from the other collider towards this object
    Vector3 relativeVelocity;         // the other's velocity minus this one's, before the push-out
};

} // namespace Engine
