/*
 * Drives the human's animator through named flags, clearing the listed ones before setting a new
 * one. The standard names join the list in Start, so a ResetAnima before that does not clear them.
 */
#include "fx/HumanAnimatorManger.h"

#include "engine/scene/GameObject.h"

void HumanAnimatorManger::Awake() {
    instance.Claim(this);
    if (!animator) animator = gameObject->GetComponent<Engine::Animator>();
}

void HumanAnimatorManger::Start() {
    HumanAnimals.insert(HumanAnimals.end(), kHumanAniNames.begin(), kHumanAniNames.end());
}

void HumanAnimatorManger::OnDestroy() {
    // Needs both the animator and the name list, so it runs before they are let go.
    ResetAnima();
    animator.Reset();
    HumanAnimals.clear();
}

void HumanAnimatorManger::ResetAnima() {
    if (!animator) return;
    for (const std::string& name : HumanAnimals)
        animator->SetBool(name, false);
}

void HumanAnimatorManger::StopPutIn() {
    if (animator) animator->SetBool(kHumanAniNames[static_cast<size_t>(HumanAni::PutIn)], false);
}

void HumanAnimatorManger::ChangeAnima(std::string_view playerState, bool Stop) {
    ResetAnima();
    if (!Stop && animator) animator->SetBool(playerState, true);
}
