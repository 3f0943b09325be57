#include "cannon/CanonController.h"

#include "engine/core/World.h"

namespace Controllers {

void CanonController::Awake() {
    instence.Claim(this);
}

void CanonController::SetDieEmitter() {
    if (frogCanon) frogCanon->SetActive(false);
    DestoryAllBalls();
}

void CanonController::DestoryAllBalls() {
    for (const char* name : {"PreviewBall", "NextBall"})
        if (Engine::Transform* ball = transform->Find(name)) gameObject->world->Destroy(ball->gameObject);
}

} // namespace Controllers
