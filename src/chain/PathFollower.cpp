#include "chain/PathFollower.h"

#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "core/References.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace Following {

void PathFollower::FindPath() {
    if (Engine::GameObject* gutter = Engine::GameObject::FindWithTag(References::Tags::GUTTER))
        gutterPath = gutter->GetComponent<Engine::PathCreator>();
}

void PathFollower::Follow(Follower::MoveType moveType) {
    // Read at every step: a state switched earlier in the same walk gives this ball its speed.
    const float step = Nodes::NodeManager::GetSpeed() * Engine::Time::DeltaTime();
    distanceTravelled += moveType == Follower::MoveType::FORWARD ? step : -step;
    if (distanceTravelled <= 0 &&
        States::Game::GameStateManager::GetGameState() == States::Game::GameState::MOVEBACK) {
        // The chain has been knocked back to the start: the knock-back ends, the ball stays drawn.
        Nodes::NodeManager::EndOfMoveBack();
        return;
    }
    if (gutterPath) transform->SetPosition(gutterPath->GetPointAtDistance(distanceTravelled, endRule));
}

} // namespace Following
