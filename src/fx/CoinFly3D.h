#pragma once
// Coin flights: a burst of coins that then fly to a target on the screen.
#include "core/SceneInstance.h"
#include "engine/scene/Component.h"

class CoinFly3D : public Engine::Behaviour<CoinFly3D> {
public:
    static CoinFly3D* Instance() { return instance.Get(); }

    void Awake() override;

private:
    static inline SceneInstance<CoinFly3D> instance;
};
