#pragma once
// Marks the object that shakes the camera: it tags itself so that it can be found.
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

namespace AnimationManagers {

class ScreenShake : public Engine::Behaviour<ScreenShake> {
public:
    // The camera's animation; set in the scene, not played yet.
    Engine::Handle<Engine::Animator> camAnim;

    void Awake() override;
    void CamShake() {}
};

} // namespace AnimationManagers
