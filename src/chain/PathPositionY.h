#pragma once
// Pins its object to a fixed point just below the play field.
#include "engine/scene/Component.h"

class PathPositionY : public Engine::Behaviour<PathPositionY> {
public:
    void Update() override;
};
