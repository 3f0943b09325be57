#pragma once
// A small chain scene for tests and benchmarks: a gutter tagged "Gutter", the destroyer, the
// handler that runs the chain's frame step, and plain balls without visuals laid out at given
// distances along the gutter.
//
// Build the scene after the game's statics have been reset (GameTest::SetUp does that).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chain/NodeDestroyer.h"
#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "chain/NumberNode.h"
#include "chain/PathFollower.h"
#include "core/NodeManagerHandler.h"
#include "core/References.h"
#include "engine/core/World.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathCreator.h"

namespace ChainTesting {

// Control points of a straight path, measured from `from` to `to`.
inline std::vector<Engine::Vector3> StraightLine(Engine::Vector3 from, Engine::Vector3 to) {
    return {from, Engine::Vector3::Lerp(from, to, 1.0f / 3), Engine::Vector3::Lerp(from, to, 2.0f / 3), to};
}

// Control points of a quarter circle in the floor plane, from (radius, 0, 0) to (0, 0, radius).
inline std::vector<Engine::Vector3> QuarterCircle(float radius) {
    const float handle = 0.5523f * radius;
    return {{radius, 0, 0}, {radius, 0, handle}, {handle, 0, radius}, {0, 0, radius}};
}

inline Engine::PathCreator* MakeGutter(Engine::World& world, std::vector<Engine::Vector3> controlPoints) {
    Engine::GameObject* gutter = world.CreateGameObject("Gutter");
    gutter->tag = std::string(References::Tags::GUTTER);
    auto* path = gutter->AddComponent<Engine::PathCreator>();
    path->SetPath(std::make_shared<Engine::BezierPath>(std::move(controlPoints)));
    return path;
}

// Simple templates for the two death effects, under the paths the destroyer loads.
inline void RegisterDeathEffects(Engine::World& world) {
    world.resources.RegisterTemplate("Prefabs/FX/BZ", world.CreateTemplate("BZ"));
    world.resources.RegisterTemplate("Prefabs/FX/LightningDie", world.CreateTemplate("LightningDie"));
}

// A chain ball at `distance` along the gutter, not yet in the chain: a NumberNode with its path
// follower and its straight-line motor (switched off, as for every chain ball).
inline Nodes::NumberNode* MakeBall(Engine::World& world, int value, float distance) {
    Engine::GameObject* ball = world.CreateGameObject("NumberBall");
    auto* follower = ball->AddComponent<Following::PathFollower>();
    auto* motor = ball->AddComponent<Motors::NodeMotor>();
    auto* node = ball->AddComponent<Nodes::NumberNode>();
    node->pathFollower = follower;
    node->nodeMotor = motor;
    node->SetValue(value);
    node->SetState(Nodes::NodeState::GUTTER);
    motor->SetEnabled(false);
    follower->SetDistanceTravelled(distance);
    if (follower->gutterPath)
        ball->transform->SetPosition(follower->gutterPath->GetPointAtDistance(distance, follower->endRule));
    return node;
}

struct BallSpec {
    int value;
    float distance;
};

// Makes the balls, listed from the path's start to its end, and puts them into the chain: the
// first one becomes the head.
inline std::vector<Nodes::NumberNode*> LayChain(Engine::World& world, const std::vector<BallSpec>& balls) {
    std::vector<Nodes::NumberNode*> nodes;
    for (const BallSpec& ball : balls)
        nodes.push_back(MakeBall(world, ball.value, ball.distance));
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        Nodes::NodeManager::AddNode(*it);
    return nodes;
}

// Balls of value 2 at these distances, from the path's start to its end.
inline std::vector<Nodes::NumberNode*> LayChainAt(Engine::World& world, const std::vector<float>& distances) {
    std::vector<BallSpec> balls;
    for (float distance : distances)
        balls.push_back({2, distance});
    return LayChain(world, balls);
}

// Touching balls of these values, from the path's start to its end, the first at distance 1.
inline std::vector<Nodes::NumberNode*> LayChainOf(Engine::World& world, const std::vector<int>& values) {
    std::vector<BallSpec> balls;
    for (int value : values)
        balls.push_back({value, 1 + Nodes::NumberNode::DIAMETER * static_cast<float>(balls.size())});
    return LayChain(world, balls);
}

// The balls' travelled distances, in the order given.
inline std::vector<float> Distances(const std::vector<Nodes::NumberNode*>& nodes) {
    std::vector<float> distances;
    for (const Nodes::NumberNode* node : nodes)
        distances.push_back(node->pathFollower->distanceTravelled);
    return distances;
}

// The gutter, the destroyer with its effects and the chain's handler; the handler's creation
// runs NodeManager::Init, which finds the destroyer.
struct ChainScene {
    Engine::PathCreator* gutter = nullptr;
    Nodes::NodeDestroyer* destroyer = nullptr;

    void Build(Engine::World& world,
               std::vector<Engine::Vector3> path = StraightLine({0, 0, 0}, {20, 0, 0})) {
        gutter = MakeGutter(world, std::move(path));
        if (!world.resources.Contains("Prefabs/FX/BZ")) RegisterDeathEffects(world);
        destroyer = world.CreateGameObject("NodeDestroyer")->AddComponent<Nodes::NodeDestroyer>();
        world.CreateGameObject("NodeManagerHandler")->AddComponent<NodeManagerHandler>();
    }
};

} // namespace ChainTesting
