/*
 * Plays the hit state on the jelly's own animator, if it has one.
 */
#include "fx/Jelly_anim.h"

#include "engine/scene/GameObject.h"

void Jelly_anim::Start() {
    animator = gameObject->GetComponent<Engine::Animator>();
}

void Jelly_anim::Hit() {
    if (animator) animator->Play(kHit);
}
