#pragma once
// The trigger volume around the play field. A shot ball that leaves it has missed the chain: it
// is destroyed and the game waits for the next shot again.
#include "engine/scene/Component.h"

namespace Controllers {

class WorldBoundsController : public Engine::Behaviour<WorldBoundsController> {
public:
    void OnTriggerExit(Engine::Collider& other) override;
};

} // namespace Controllers
