/*
 * Rewrites the object's position every frame, so no other move lasts.
 */
#include "chain/PathPositionY.h"

#include "engine/scene/Transform.h"

void PathPositionY::Update() {
    transform->SetPosition({0, -0.1f, 0});
}
