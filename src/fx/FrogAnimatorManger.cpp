#include "fx/FrogAnimatorManger.h"

void FrogAnimatorManger::Awake() {
    instance.Claim(this);
}

void FrogAnimatorManger::Init() {
    ++initCalls;
}

void FrogAnimatorManger::PlayWin() {
    ++winPlays;
}

void FrogAnimatorManger::PlayDie() {
    ++diePlays;
}
