#pragma once
// Drops a clone of its ball every two seconds at its own place; each clone lives four seconds.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class BallSpawner : public Engine::Behaviour<BallSpawner> {
public:
    static constexpr float kPeriod = 2;
    static constexpr float kBallLifetime = 4;

    // Set in the scene.
    Engine::Handle<Engine::GameObject> ball;
    // Seconds left until the next drop.
    float time = kPeriod;

    void Update() override;
};
