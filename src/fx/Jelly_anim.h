#pragma once
// A jelly that wobbles whenever something enters or leaves its trigger.
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

class Jelly_anim : public Engine::Behaviour<Jelly_anim> {
public:
    static constexpr std::string_view kHit = "Jelly_Hit";

    // The one on its own object, taken when the object starts.
    Engine::Handle<Engine::Animator> animator;

    void Start() override;
    void OnTriggerEnter(Engine::Collider&) override { Hit(); }
    void OnTriggerExit(Engine::Collider&) override { Hit(); }

private:
    void Hit();
};
