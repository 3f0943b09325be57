#include "chain/NodeMotor.h"

#include "core/GameStateManager.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Motors {

void NodeMotor::Update() {
    if (States::Game::GameStateManager::GetGameState() != States::Game::GameState::SHOOTING) return;
    // Along the ball's own axes; a shot ball is fired with no rotation, so these are the world's.
    transform->Translate(transform->TransformDirection(direction * speed * Engine::Time::DeltaTime()));
}

} // namespace Motors
