#include "chain/PathFollower.h"

#include "chain/NodeDestroyer.h"
#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "core/References.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"

namespace Following {

void PathFollower::FindPath() {
    if (Engine::GameObject* gutter = Engine::GameObject::FindWithTag(References::Tags::GUTTER)) {
        gutterPath = gutter->GetComponent<Engine::PathCreator>();
        Nodes::NodeDestroyer::NotePath(gutterPath.Get());
    }
}

void PathFollower::Update() {
    if (!gutterPath) FindPath();
    if (const Engine::PathCreator* path = gutterPath.Get()) gameObject->world->SleepUntilGone(this, path);
}

void PathFollower::SetDistanceTravelled(float distance) {
    distanceTravelled = distance;
    Nodes::NodeDestroyer::NoteDistance(distance);
}

void PathFollower::Follow(Follower::MoveType moveType) {
    // Read at every step: a state switched earlier in the same walk gives this ball its speed.
    Follow(moveType, Nodes::NodeManager::GetSpeed() * Engine::Time::DeltaTime());
}

bool PathFollower::Follow(Follower::MoveType moveType, float step) {
    distanceTravelled += moveType == Follower::MoveType::FORWARD ? step : -step;
    Nodes::NodeDestroyer::NoteDistance(distanceTravelled);
    if (distanceTravelled <= 0 &&
        States::Game::GameStateManager::GetGameState() == States::Game::GameState::MOVEBACK) {
        // The chain has been knocked back to the start: the knock-back ends, the ball stays drawn.
        Nodes::NodeManager::EndOfMoveBack();
        return true;
    }
    if (const Engine::PathCreator* path = gutterPath.Get())
        Place(path->GetPointAtDistance(distanceTravelled, endRule));
    return false;
}

void PathFollower::Place(Engine::Vector3 point) {
    // Equal to the last bit: -0 and 0 differ, as they may in the sums that use them.
    if (placed && Engine::SameBits(point, placedAt)) {
        // The local position SetPosition would work out, the same way it does.
        const Engine::Transform* parent = transform->Parent();
        const Engine::Vector3 local =
            parent == nullptr ? point : parent->WorldToLocalMatrix().MultiplyPoint3x4(point);
        if (Engine::SameBits(local, transform->LocalPosition())) return;
    }
    transform->SetPosition(point);
    placedAt = point;
    placed = true;
}

} // namespace Following
