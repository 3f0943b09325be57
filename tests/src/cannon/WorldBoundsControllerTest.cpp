/*
 * Checks that a shot ball leaving the world's trigger volume is destroyed and that the game then
 * goes back to waiting for a shot, unless another phase is running. LeaveWithBall does the moving:
 * it spawns a ball in a given role inside the volume, steps, moves it out and steps again. The
 * handle it returns turns false once the ball is destroyed, and the tests read the result from
 * that and from the global game state.
 */
#include "cannon/WorldBoundsController.h"

#include <gtest/gtest.h>

#include <vector>

#include "chain/NumberNode.h"
#include "core/GameStateManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "scene/BallTemplate.h"
#include "support/GameTest.h"

namespace {

using Engine::Vector3;
using Nodes::NodeState;
using Nodes::NumberNode;
using States::Game::GameState;
using States::Game::GameStateManager;

class WorldBoundsControllerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::GameObject* bounds = Make("WorldBounds");
        auto* volume = bounds->AddComponent<Engine::BoxCollider>();
        // As a trigger the volume reports what overlaps it without blocking it.
        volume->isTrigger = true;
        volume->size = {10, 4, 10};
        bounds->AddComponent<Controllers::WorldBoundsController>();
        ballTemplate = BuildBallTemplate(world);
    }

    // A ball of that role inside the volume, then moved out of it.
    Engine::Handle<NumberNode> LeaveWithBall(NodeState role) {
        Engine::Handle<NumberNode> ball = world.Instantiate(*ballTemplate)->GetComponent<NumberNode>();
        ball->SetState(role);
        // The ball has to overlap the volume for a step first; otherwise the move below would not
        // count as leaving it.
        Step();
        // The volume reaches 10 / 2 = 5 units from the centre, so x = 8 is clearly outside.
        ball->transform->SetPosition({8, 0, 0});
        Step();
        return ball;
    }

    Engine::GameObject* ballTemplate = nullptr;
};

TEST_F(WorldBoundsControllerTest, OnlyAShotBallLeavingIsDestroyed) {
    // Balls in these roles survive, and the state must stay SHOOTING even though a missed shot
    // would change it.
    for (NodeState role : {NodeState::GUTTER, NodeState::PREVIEW, NodeState::COMBIN}) {
        SCOPED_TRACE(static_cast<int>(role));
        GameStateManager::SwitchToShooting();
        EXPECT_TRUE(LeaveWithBall(role));
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::SHOOTING);
    }

    // A body that is no ball at all.
    Engine::GameObject* crate = Make("Crate");
    crate->AddComponent<Engine::BoxCollider>()->size = Vector3::One() * 0.5f;
    // Kinematic, so the crate moves only when the test moves it.
    crate->AddComponent<Engine::Rigidbody>()->SetKinematic(true);
    Step();
    crate->transform->SetPosition({8, 0, 0});
    Step();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::SHOOTING);
}

TEST_F(WorldBoundsControllerTest, AMissedShotReturnsToPreInsertionUnlessAPhaseIsInProgress) {
    struct Case {
        const char* name;
        void (*enter)();
        GameState after;
    };
    const std::vector<Case> cases = {
        {"shooting", GameStateManager::SwitchToShooting, GameState::PREINSERTION},
        {"dispersing", GameStateManager::SwitchToDispersing, GameState::PREINSERTION},
        {"moveback", GameStateManager::SwitchToMoveBack, GameState::PREINSERTION},
        {"eat", GameStateManager::SwitchToEat, GameState::EAT},
        {"combine", GameStateManager::SwitchToCombine, GameState::COMBINE},
        {"prop", GameStateManager::SwitchToProp, GameState::Prop},
        {"paused", GameStateManager::Pause, GameState::PAUSED},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The pause and the phase of the previous case would otherwise carry over.
        GameStateManager::Init();
        GameStateManager::Unpause();
        each.enter();
        // The ball is destroyed in all the cases, even when paused; only the state change depends
        // on the phase.
        EXPECT_FALSE(LeaveWithBall(NodeState::PROJECTILE));
        EXPECT_EQ(GameStateManager::GetGameState(), each.after);
    }
}

} // namespace
