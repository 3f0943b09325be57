#pragma once
// The frog that shows at the end of a level, winning or dying.
#include "core/SceneInstance.h"
#include "engine/scene/Component.h"

class FrogAnimatorManger : public Engine::Behaviour<FrogAnimatorManger> {
public:
    static FrogAnimatorManger* Instance() { return instance.Get(); }

    void Awake() override;

    void PlayWin();
    void PlayDie();

    // How often each animation was asked for.
    int winPlays = 0;
    int diePlays = 0;

private:
    static inline SceneInstance<FrogAnimatorManger> instance;
};
