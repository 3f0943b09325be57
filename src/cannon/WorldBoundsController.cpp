#include "cannon/WorldBoundsController.h"

#include "chain/NumberNode.h"
#include "core/GameStateManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace Controllers {

namespace {

using States::Game::GameState;

// While balls are eaten or combined, a prop acts, the game is paused or lost, the phase in
// progress decides what comes next.
bool KeepsItsState(GameState state) {
    switch (state) {
    case GameState::EAT:
    case GameState::COMBINE:
    case GameState::CHECKPOINT:
    case GameState::PAUSED:
    case GameState::Prop:
    case GameState::GAMEOVER:
        return true;
    default:
        return false;
    }
}

} // namespace

void WorldBoundsController::OnTriggerExit(Engine::Collider& other) {
    // Only shot balls: chain balls and the cannon's waiting balls may cross the boundary.
    auto* ball = other.gameObject->GetComponent<Nodes::NumberNode>();
    if (ball == nullptr || ball->state != Nodes::NodeState::PROJECTILE) return;
    gameObject->world->Destroy(ball->gameObject);
    if (!KeepsItsState(States::Game::GameStateManager::GetGameState()))
        States::Game::GameStateManager::SwitchToPreInsertion();
}

} // namespace Controllers
