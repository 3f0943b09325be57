#include "chain/NodeSpawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "engine/math/Vector3.h"
#include "levels/LoadCellData.h"
#include "scene/BallTemplate.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

namespace {

using Nodes::NodeManager;
using Nodes::NodeSpawner;
using Nodes::NumberNode;
using States::Game::GameStateManager;

// A spawn period of 18 frames at 60 frames per second, clear of rounding.
constexpr float kStartPeriod = 0.29f;
constexpr int kPeriodFrames = 18;

// A straight gutter with the chain's handler, the ball template, a loader that deals the values
// given, and the spawner; the level's first ball is placed while the game is paused, as at a
// level start.
class NodeSpawnerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene.Build(world);
        BuildBallTemplate(world);
        loader = Make("LoadCellData")->AddComponent<LoadCellData>();
        spawner = Make("NodeSpawner")->AddComponent<NodeSpawner>();
        NodeManager::startSpeed = 2;
    }

    void StartLevel(std::vector<int32_t> values, int startAmount, int initDistance = 3) {
        loader->ballValues = std::move(values);
        loader->getCurrent = 0;
        spawner->SetInitDistance(initDistance);
        spawner->SetStartPeriod(kStartPeriod);
        spawner->SetStartAmount(startAmount);
        GameStateManager::Init();
        spawner->SpawnNodes();
    }

    static int Count() { return NodeManager::GetNodes().Count(); }
    static NumberNode* Head() { return NodeManager::GetNodes().First()->Value(); }
    static std::vector<int> ChainValues() {
        std::vector<int> values;
        for (const NumberNode* node : NodeManager::GetNodes())
            values.push_back(node->value);
        return values;
    }

    ChainTesting::ChainScene scene;
    LoadCellData* loader = nullptr;
    NodeSpawner* spawner = nullptr;
};

// The first ball enters while the game is still paused; the second waits for play and a whole
// period, however long ago the last level's last spawn was.
TEST_F(NodeSpawnerTest, TheFirstBallEntersAtOnceAndTheSecondAPeriodIntoPlay) {
    spawner->time = 30;
    StartLevel({8, 4}, 1);

    ASSERT_EQ(Count(), 1);
    const NumberNode* first = Head();
    EXPECT_EQ(first->value, 8);
    EXPECT_EQ(first->pathFollower->distanceTravelled, 3);
    EXPECT_TRUE(Engine::Near(first->transform->Position(), scene.gutter->GetPointAtDistance(3)));
    EXPECT_TRUE(
        Engine::Near(first->transform->LocalScale(), Engine::Vector3::One() * NodeSpawner::kBallScale));
    EXPECT_EQ(first->state, Nodes::NodeState::GUTTER);
    EXPECT_FALSE(first->nodeMotor->IsEnabled());
    EXPECT_EQ(first->transform->Parent(), spawner->transform);

    Step(3 * kPeriodFrames);
    EXPECT_EQ(Count(), 1);
    GameStateManager::Unpause();
    Step(kPeriodFrames - 1);
    EXPECT_EQ(Count(), 1);
    Step();
    EXPECT_EQ(Count(), 2);
}

// The start balls rush in one period apart, each right behind the newest ball once that one has
// reached the first ball's starting distance; then the chain creeps and the rest follow more
// slowly until the order is used up.
TEST_F(NodeSpawnerTest, StartBallsRushInOnePeriodApartThenTheChainCreeps) {
    StartLevel({2, 4, 8, 16, 32, 64}, 3);
    NodeManager::jumpSpeed = 0.5f; // a creeping chain covers far less than a ball in a period
    GameStateManager::Unpause();

    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 600 && Count() < 6; ++frame) {
        const int before = Count();
        Step();
        if (Count() == before) continue;
        spawnFrames.push_back(frame);
        const NumberNode* behind = NodeManager::GetNodes().First()->Next()->Value();
        EXPECT_GE(behind->pathFollower->distanceTravelled, 3.0f) << "frame " << frame;
        EXPECT_NEAR(Head()->pathFollower->distanceTravelled, behind->pathFollower->distanceTravelled - 0.5f,
                    1e-5f);
        EXPECT_EQ(NodeManager::isStartAmout, spawnFrames.size() <= 3) << "frame " << frame;
    }
    ASSERT_EQ(spawnFrames.size(), 5u);
    EXPECT_EQ(spawnFrames[0], kPeriodFrames);
    EXPECT_EQ(spawnFrames[1] - spawnFrames[0], kPeriodFrames);
    EXPECT_EQ(spawnFrames[2] - spawnFrames[1], kPeriodFrames);
    EXPECT_GT(spawnFrames[4] - spawnFrames[3], kPeriodFrames);
    Step();
    EXPECT_FALSE(NodeManager::isStartAmout);
    EXPECT_EQ(ChainValues(), std::vector<int>({64, 32, 16, 8, 4, 2}));

    Step(10 * kPeriodFrames);
    EXPECT_EQ(Count(), 6);
}

// With the chain standing still (the settings panel is open) a ball enters every period behind
// the head, for as long as the head is still at or beyond the starting distance.
TEST_F(NodeSpawnerTest, AStandingChainGetsABallEveryPeriodUntilItsHeadIsBehindTheStart) {
    StartLevel({2, 2, 2, 2, 2, 2}, 0);
    Head()->pathFollower->SetDistanceTravelled(4.2f);
    NodeManager::isSetting = true;
    GameStateManager::Unpause();

    std::vector<float> heads;
    for (int period = 0; period < 4; ++period) {
        Step(kPeriodFrames);
        heads.push_back(Head()->pathFollower->distanceTravelled);
    }

    ASSERT_EQ(heads.size(), 4u);
    EXPECT_NEAR(heads[0], 3.7f, 1e-5f);
    EXPECT_NEAR(heads[1], 3.2f, 1e-5f);
    EXPECT_NEAR(heads[2], 2.7f, 1e-5f);
    EXPECT_NEAR(heads[3], 2.7f, 1e-5f);
    EXPECT_EQ(Count(), 4);
}

// A chain emptied while values remain refills from the first ball's distance; one emptied after
// the last value stays empty.
TEST_F(NodeSpawnerTest, AClearedChainRefillsWhileTheOrderLasts) {
    for (const bool valuesLeft : {true, false}) {
        SCOPED_TRACE(valuesLeft ? "values left" : "order used up");
        NodeManager::InitNode();
        StartLevel(valuesLeft ? std::vector<int32_t>{2, 16} : std::vector<int32_t>{2}, 0);
        GameStateManager::Unpause();
        Step();
        NodeManager::InitNode();

        const bool refilled = driver.RunUntil([] { return Count() > 0; }, 2 * kStartPeriod);

        ASSERT_EQ(refilled, valuesLeft);
        if (!valuesLeft) continue;
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(Head()->value, 16);
        EXPECT_EQ(Head()->pathFollower->distanceTravelled, 3.0f);
    }
}

// Start balls still owed keep the chain rolling at the start speed even once the order is used
// up: the spawner writes the flag in every frame of play, but not while the game is paused.
TEST_F(NodeSpawnerTest, TheStartFlagIsWrittenInEveryFrameOfPlay) {
    StartLevel({2}, 5);
    GameStateManager::Unpause();
    for (int frame = 0; frame < 3; ++frame) {
        NodeManager::isStartAmout = false;
        Step();
        EXPECT_TRUE(NodeManager::isStartAmout);
    }
    EXPECT_EQ(spawner->StartAmount, 5);
    EXPECT_EQ(Count(), 1);

    GameStateManager::Pause();
    NodeManager::isStartAmout = false;
    Step();
    EXPECT_FALSE(NodeManager::isStartAmout);
}

} // namespace
