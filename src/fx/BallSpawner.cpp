#include "fx/BallSpawner.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

void BallSpawner::Update() {
    time -= Engine::Time::DeltaTime();
    if (time > 0) return;
    // Any overshoot is dropped: the rhythm restarts from this frame.
    time = kPeriod;
    if (!ball) return;
    Engine::World& world = *gameObject->world;
    Engine::GameObject* clone = world.Instantiate(*ball, transform->Position(), transform->Rotation());
    world.Destroy(clone, kBallLifetime);
}
