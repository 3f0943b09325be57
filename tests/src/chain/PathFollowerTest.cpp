#include "chain/PathFollower.h"

#include <gtest/gtest.h>

#include <memory>

#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "core/GameStateManager.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

using Follower::MoveType;
using Nodes::NodeManager;
using States::Game::GameState;
using States::Game::GameStateManager;

namespace {

void ExpectAt(const Engine::GameObject* object, Engine::Vector3 expected) {
    const Engine::Vector3 at = object->transform->Position();
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
}

class PathFollowerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene.Build(world);
    }

    ChainTesting::ChainScene scene;
};

TEST_F(PathFollowerTest, StepsAtTheStateSpeedAndSitsOnTheCurvedPath) {
    scene.gutter->SetPath(std::make_shared<Engine::BezierPath>(ChainTesting::QuarterCircle(5)));
    GameStateManager::SwitchToShooting();
    NodeManager::travelSpeed = 2;
    world.time.deltaTime = 0.1f;

    struct Case {
        MoveType moveType;
        float expected;
    };
    for (const Case& c : {Case{MoveType::FORWARD, 3.2f}, Case{MoveType::BACKWARD, 2.8f}}) {
        Nodes::NumberNode* ball = ChainTesting::MakeBall(world, 2, 3);
        ball->pathFollower->Follow(c.moveType);
        EXPECT_FLOAT_EQ(ball->pathFollower->distanceTravelled, c.expected);
        ExpectAt(ball->gameObject, scene.gutter->GetPointAtDistance(c.expected, ball->pathFollower->endRule));
    }
}

TEST_F(PathFollowerTest, ReachingTheStartWhileKnockedBackEndsTheKnockBackAndLeavesTheBallDrawn) {
    Nodes::NumberNode* ball = ChainTesting::MakeBall(world, 2, 0.1f);
    GameStateManager::SwitchToMoveBack();
    NodeManager::moveBackSpeed = 2;
    NodeManager::backCntTime = 0.3f;
    world.time.deltaTime = 0.1f;

    ball->pathFollower->Follow(MoveType::BACKWARD);

    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    EXPECT_EQ(NodeManager::backCntTime, 0);
    EXPECT_FLOAT_EQ(ball->pathFollower->distanceTravelled, -0.1f);
    ExpectAt(ball->gameObject, {0.1f, 0, 0});
}

TEST_F(PathFollowerTest, ReachingTheStartInAnyOtherStateIsPlacedByTheEndRule) {
    struct Case {
        Engine::EndOfPathInstruction endRule;
        Engine::Vector3 expected;
    };
    const Case cases[] = {{Engine::EndOfPathInstruction::Loop, {19.9f, 0, 0}},
                          {Engine::EndOfPathInstruction::Stop, {0, 0, 0}}};
    GameStateManager::SwitchToEat();
    NodeManager::isMoveBack = true;
    NodeManager::moveBackSpeed = 2;
    world.time.deltaTime = 0.1f;
    for (const Case& c : cases) {
        Nodes::NumberNode* ball = ChainTesting::MakeBall(world, 2, 0.1f);
        ball->pathFollower->endRule = c.endRule;
        ball->pathFollower->Follow(MoveType::BACKWARD);
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::EAT);
        ExpectAt(ball->gameObject, c.expected);
    }
}

TEST_F(PathFollowerTest, ABallHeldAtThePathsStartStaysThereWhateverMovesItMeanwhile) {
    // Pushed on behind the start, a ball of the Stop rule is placed at one point step after step.
    Engine::GameObject* holder = Make("Holder");
    Nodes::NumberNode* ball = ChainTesting::MakeBall(world, 2, 0.1f);
    ball->transform->SetParent(holder->transform, true);
    GameStateManager::SwitchToEat();
    NodeManager::isMoveBack = true;
    NodeManager::moveBackSpeed = 2;
    world.time.deltaTime = 0.1f;
    ball->pathFollower->Follow(MoveType::BACKWARD);
    ExpectAt(ball->gameObject, {0, 0, 0});

    struct Case {
        const char* moved;
        void (*move)(Engine::GameObject& holder, Engine::GameObject& ball);
    };
    const Case cases[] = {
        {"nothing", [](Engine::GameObject&, Engine::GameObject&) {}},
        {"its parent",
         [](Engine::GameObject& h, Engine::GameObject&) {
             h.transform->SetPosition({0, 0, 3});
         }},
        {"its parent turned",
         [](Engine::GameObject& h, Engine::GameObject&) {
             h.transform->SetEulerAngles({0, 90, 0});
         }},
        {"the ball",
         [](Engine::GameObject&, Engine::GameObject& b) {
             b.transform->SetLocalPosition({5, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        c.move(*holder, *ball->gameObject);
        ball->pathFollower->Follow(MoveType::BACKWARD);
        ExpectAt(ball->gameObject, {0, 0, 0});
        // Just as a fresh placement would leave it.
        const Engine::Vector3 local = ball->transform->LocalPosition();
        ball->transform->SetPosition(scene.gutter->GetPointAtDistance(0, ball->pathFollower->endRule));
        EXPECT_EQ(ball->transform->LocalPosition(), local);
    }
}

TEST_F(PathFollowerTest, FindsTheNextLevelsGutterOnALaterFrame) {
    world.Destroy(scene.gutter->gameObject);
    Step();
    Nodes::NumberNode* ball = ChainTesting::MakeBall(world, 2, 1);
    EXPECT_FALSE(ball->pathFollower->gutterPath);

    Engine::PathCreator* next = ChainTesting::MakeGutter(world, ChainTesting::QuarterCircle(4));
    Step();
    EXPECT_EQ(ball->pathFollower->gutterPath.Get(), next);
}

// A ball that had a gutter finds the one that takes its place, in the frame after the old one
// is gone: it does not hold on to nothing while it waits for its path.
TEST_F(PathFollowerTest, ABallWhoseGutterGoesFindsTheNextOne) {
    Nodes::NumberNode* ball = ChainTesting::MakeBall(world, 2, 1);
    Step(3);
    ASSERT_EQ(ball->pathFollower->gutterPath.Get(), scene.gutter);
    world.Destroy(scene.gutter->gameObject);
    Step();
    EXPECT_FALSE(ball->pathFollower->gutterPath);
    Engine::PathCreator* next = ChainTesting::MakeGutter(world, ChainTesting::QuarterCircle(4));
    Step();
    EXPECT_EQ(ball->pathFollower->gutterPath.Get(), next);
}

TEST_F(PathFollowerTest, AShotBallFliesOnlyWhileShooting) {
    struct Case {
        const char* state;
        void (*enter)();
        bool flies;
    };
    const Case cases[] = {{"PREINSERTION", GameStateManager::SwitchToPreInsertion, false},
                          {"SHOOTING", GameStateManager::SwitchToShooting, true},
                          {"DISPERSING", GameStateManager::SwitchToDispersing, false},
                          {"EAT", GameStateManager::SwitchToEat, false},
                          {"PAUSED", GameStateManager::Init, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameStateManager::Init();
        c.enter();
        Engine::GameObject* shot = Make("Shot");
        shot->transform->SetPosition({0, 0, -3});
        auto* motor = shot->AddComponent<Motors::NodeMotor>();
        motor->SetDirection({0, 0, 1});
        motor->SetSpeed(6);

        Step();

        ExpectAt(shot, {0, 0, -3 + (c.flies ? 6 * driver.StepSeconds() : 0)});
    }
}

} // namespace
