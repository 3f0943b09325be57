#pragma once
// A jelly that pushes every body that collides with it on in the direction the body is moving;
// a body at rest gets no push.
#include "engine/scene/Component.h"

class JellyImplulse : public Engine::Behaviour<JellyImplulse> {
public:
    static constexpr float kForce = 500;

    void OnCollisionEnter(const Engine::Collision& collision) override;
};
