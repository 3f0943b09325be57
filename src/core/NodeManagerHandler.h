#pragma once
// Drives the chain manager: initialises it when created and runs its frame step every frame.
#include "engine/scene/Component.h"

class NodeManagerHandler : public Engine::Behaviour<NodeManagerHandler> {
public:
    void Awake() override;
    void Update() override;
};
