#pragma once
// Physics queries of the current world.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Engine::Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Every layer but "Ignore Raycast" (layer 2).
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

// The nearest collider the ray enters within maxDistance, among enabled colliders on the
// layers of layerMask. A ray that starts inside a collider does not hit that collider.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
// Every such hit, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   uint32_t layerMask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::Collide);

} // namespace Engine::Physics
