#pragma once
// The frog-shaped cannon's animation: at rest, or recoiling for a moment after each shot.
#include <string>
#include <string_view>

#include "core/SceneInstance.h"
#include "engine/animation/Animator.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"

class FrogCannonAnimatorManger : public Engine::Behaviour<FrogCannonAnimatorManger> {
public:
    static constexpr std::string_view kIdle = "Idle";
    static constexpr std::string_view kShoot = "Shoot";
    // How long a recoil lasts before the cannon is at rest again.
    static constexpr float kShootTime = 0.25f;

    static FrogCannonAnimatorManger* Instance() { return instance.Get(); }

    // Set in the scene, or else the one on the cannon's own object.
    Engine::Handle<Engine::Animator> animator;
    // The parameter set last; empty while none is.
    std::string currentAni;

    // Registers the controller and takes its animator.
    void Awake() override;
    void OnDestroy() override { animator.Reset(); }
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(animator); }

    // Every level start.
    void Idle() { ChangeAni(kIdle); }
    // Each shot: the recoil, then rest after kShootTime.
    void Shoot();
    void ResetAnima();
    // Only `ani` is set.
    void ChangeAni(std::string_view ani);

private:
    static inline SceneInstance<FrogCannonAnimatorManger> instance;
};
