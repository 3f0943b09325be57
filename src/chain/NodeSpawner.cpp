/*
 * Feeds balls into the chain one at a time at its tail end on the path. SpawnNodes places the
 * opening ball and arms the spawner; until then Update adds nothing. After that, Update waits for
 * both a timer and enough room behind the chain's first node, then has SpawnNode build the ball
 * and register it with NodeManager. Values come from the level loader, and running out of them
 * stops the supply.
 */
#include "chain/NodeSpawner.h"

#include <string>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "chain/NumberNode.h"
#include "chain/PathFollower.h"
#include "core/GameStateManager.h"
#include "core/References.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "levels/LoadCellData.h"
#include "scene/BallTemplate.h"

namespace Nodes {

using States::Game::GameState;
using States::Game::GameStateManager;

void NodeSpawner::Init() {
    instance.Claim(this);
    FindPath();
    ResetSpawn();
}

void NodeSpawner::ResetSpawn() {
    canSpawn = false;
    time = 0;
    startDis = 0;
}

void NodeSpawner::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(numberBall);
    map.Remap(parentTransform);
    map.Remap(gutterPath);
}

void NodeSpawner::FindPath() {
    if (Engine::GameObject* gutter = Engine::GameObject::FindWithTag(References::Tags::GUTTER))
        gutterPath = gutter->GetComponent<Engine::PathCreator>();
}

void NodeSpawner::SpawnNodes() {
    if (!gutterPath) FindPath();
    const auto distance = static_cast<float>(InitDistance);
    if (SpawnNode(distance) == nullptr)
        Engine::Log::Error("预设读取失败:" + std::string(BallTemplate::kPath));
    startDis = distance;
    canSpawn = true;
    // Counted from this ball, not from the last spawn of the level before.
    time = 0;
    if (Controllers::CanonController* canon = Controllers::CanonController::Instence()) {
        canon->InitPreviewBall();
        canon->InitNextBall(true);
    }
}

void NodeSpawner::Update() {
    if (!gutterPath) FindPath();
    const GameState state = GameStateManager::GetGameState();
    // Returning before the timer advances keeps paused time out of the wait for the next ball.
    if (state == GameState::PAUSED || state == GameState::GAMEOVER || !canSpawn) return;
    time += Engine::Time::DeltaTime();
    // Set before the countdown below, so it still reads true in the frame that spawns the last
    // starting ball.
    NodeManager::isStartAmout = StartAmount > 0;

    if (time < StartPeriod) return;
    LoadCellData* loader = LoadCellData::Instance();
    if (loader == nullptr || loader->IsOutOfNum()) return;
    float distance = static_cast<float>(InitDistance);
    if (NodeManager::GetNodes().First() != nullptr) {
        const float head = NodeManager::FirstNodeDistanceTravelled();
        // The first node must have reached the opening distance again, and the new ball may not
        // start before the path does. With startDis 3 and a diameter of 1, a head at 2.9 waits,
        // while one at 3.2 puts the new ball at 2.2, just touching it.
        if (head < startDis || head - NumberNode::DIAMETER < 0) return;
        distance = head - NumberNode::DIAMETER;
    }
    if (StartAmount > 0) --StartAmount;
    SpawnNode(distance);
    time = 0;
}

NumberNode* NodeSpawner::SpawnNode(float distance) {
    if (!numberBall) numberBall = gameObject->world->resources.LoadTemplate(BallTemplate::kPath);
    if (!numberBall) return nullptr;
    const Engine::Vector3 point =
        gutterPath ? gutterPath->GetPointAtDistance(distance, Engine::EndOfPathInstruction::Loop)
                   : transform->Position();
    Engine::Transform* parent = parentTransform ? parentTransform->transform : transform;
    Engine::GameObject* ball =
        gameObject->world->Instantiate(*numberBall, point, Engine::Quaternion::Identity(), parent);
    ball->transform->SetLocalScale(Engine::Vector3::One() * kBallScale);

    auto* node = ball->GetComponent<NumberNode>();
    if (node == nullptr) return nullptr;
    LoadCellData* loader = LoadCellData::Instance();
    node->NodeSetValue(loader != nullptr ? loader->GetBallNum() : 2);
    if (node->pathFollower) node->pathFollower->SetDistanceTravelled(distance);
    node->SetState(NodeState::GUTTER);
    // NodeMotor moves its ball whenever the state is SHOOTING, so left enabled it could push a
    // chain ball during a shot.
    if (node->nodeMotor) node->nodeMotor->SetEnabled(false);
    node->SetColorToValue();
    NodeManager::AddNode(node);
    return node;
}

} // namespace Nodes
