#include "fx/FrogCannonAnimatorManger.h"

#include "engine/scene/GameObject.h"

void FrogCannonAnimatorManger::Awake() {
    instance.Claim(this);
    if (!animator) animator = gameObject->GetComponent<Engine::Animator>();
}

void FrogCannonAnimatorManger::Shoot() {
    ChangeAni(kShoot);
    // A second shot within the recoil leaves the first one's call in place: it ends both.
    Invoke(std::string(kIdle), kShootTime, [this] { Idle(); });
}

void FrogCannonAnimatorManger::ResetAnima() {
    currentAni.clear();
    if (!animator) return;
    animator->SetBool(kShoot, false);
    animator->SetBool(kIdle, false);
}

void FrogCannonAnimatorManger::ChangeAni(std::string_view ani) {
    ResetAnima();
    currentAni = ani;
    if (animator) animator->SetBool(ani, true);
}
