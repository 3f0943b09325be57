#pragma once
// The frog that shows at the end of a level, winning or dying.
#include "core/SceneInstance.h"
#include "engine/scene/Component.h"

class FrogAnimatorManger : public Engine::Behaviour<FrogAnimatorManger> {
public:
    static FrogAnimatorManger* Instance() { return instance.Get(); }

    void Awake() override;

    // Every level start: the frog and its tongue hidden, at rest.
    void Init();
    void PlayWin();
    void PlayDie();

    // How often each was asked for.
    int initCalls = 0;
    int winPlays = 0;
    int diePlays = 0;

private:
    static inline SceneInstance<FrogAnimatorManger> instance;
};
