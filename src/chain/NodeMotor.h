#pragma once
// Flies a shot ball in a straight line while a shot is in flight.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Motors {

class NodeMotor : public Engine::Behaviour<NodeMotor> {
public:
    Engine::Vector3 direction;
    float speed = 10;

    void SetDirection(Engine::Vector3 value) { direction = value; }
    void SetSpeed(float value) { speed = value; }
    void Update() override;
};

} // namespace Motors
