/*
 * Forwards ray queries to the current world's PhysicsSystem, looked up anew on each call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine::Physics {

// A miss leaves hit as the caller passed it.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return World::Current().System<PhysicsSystem>().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                   QueryTriggers triggers) {
    // Hits at equal distances keep the system's collider order.
    return World::Current().System<PhysicsSystem>().RaycastAll(ray, maxDistance, layerMask, triggers);
}

} // namespace Engine::Physics
