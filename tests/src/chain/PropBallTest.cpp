// A shot that hits a prop ball: frozen, lightning, fire, bomb and array.
#include <gtest/gtest.h>

#include <vector>

#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "support/ScenarioFixture.h"

using Nodes::NodeManager;
using Nodes::NumberNode;
using ScenarioTesting::ExpectOutcome;
using ScenarioTesting::ScenarioCase;
using States::Game::GameState;
using States::Game::GameStateManager;

namespace {

class PropScenario : public ScenarioTesting::ScenarioTest,
                     public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(PropScenario, LeavesTheChain) {
    ExpectOutcome(Run(GetParam().scenario), GetParam().expected);
}

// Chains are listed from the back (the path's start) to the front; the shot touches the prop.
const ScenarioCase kProps[] = {
    {"FrozenOnlyStopsTheChain", R"({"chain": [2, 3, 4], "shot": {"value": 8, "touch": 1}})",
     R"({"chain": [2, 4], "sounds": ["Combine"], "states": ["Prop", "PREINSERTION"], "combo": 0, "praise": null})"},
    {"LightningWithNothingToStrike", R"({"chain": [2, 5, 4], "shot": {"value": 16, "touch": 1}})",
     R"({"chain": [2, 4], "sounds": ["Combine"], "states": ["Prop", "PREINSERTION"]})"},
    {"LightningStrikesEveryBallOfTheShotsValue",
     R"({"chain": [8, 2, 8, 129, 8, 4], "shot": {"value": 8, "touch": 3}})",
     R"({"chain": [2, 4], "sounds": ["Combine", "Combine", "Combine", "Combine"]})"},
    {"FireBurnsDownToHalfTheSmallest", R"({"chain": [8, 16, 9, 32, 4], "shot": {"value": 2, "touch": 2}})",
     R"({"chain": [2, 2, 2, 2], "sounds": []})"},
    {"FireOnLargeValues", R"({"chain": [64, 128, 257, 256, 512], "shot": {"value": 2, "touch": 2}})",
     R"({"chain": [32, 32, 32, 32]})"},
    {"FireKeepsTwo", R"({"chain": [2, 9, 64], "shot": {"value": 4, "touch": 1}})", R"({"chain": [2, 2]})"},
    {"FireReachesTwoBallsEachSide",
     R"({"chain": [64, 8, 16, 9, 32, 16, 64], "shot": {"value": 2, "touch": 3}})",
     R"({"chain": [64, 4, 4, 4, 4, 64]})"},
    {"FireCountsAPropNeighbourButLeavesIt",
     R"({"chain": [8, 3, 9, 16, 32], "shot": {"value": 2, "touch": 2}})", R"({"chain": [4, 3, 4, 4]})"},
    {"FireAmongPropsChangesNothing", R"({"chain": [3, 5, 9, 17, 33], "shot": {"value": 2, "touch": 2}})",
     R"({"chain": [3, 5, 17, 33], "sounds": []})"},
    {"BombAtTheBackBlowsTheFrontOnly",
     R"({"chain": [17, 2, 4, 8, 16, 32], "shot": {"value": 2, "touch": 0}})",
     R"({"chain": [16, 32], "sounds": ["Combine", "Combine", "Combine", "Combine"]})"},
    {"BombBlowsThreeBallsEachSide",
     R"({"chain": [2, 4, 8, 16, 513, 32, 64, 128, 256], "shot": {"value": 2, "touch": 4}})",
     R"({"chain": [2, 256]})"},
    {"BombLeavesProps", R"({"chain": [3, 2, 17, 4], "shot": {"value": 2, "touch": 2}})",
     R"({"chain": [3], "sounds": ["Combine", "Combine", "Combine"]})"},
    {"ArraySortsSmallestToTheFront", R"({"chain": [8, 2, 33, 16, 4], "shot": {"value": 2, "touch": 2}})",
     R"({"chain": [16, 8, 4, 2], "sounds": ["Combine"]})"},
    {"ArraySortsPropValuesAlong", R"({"chain": [2, 8, 1025, 3], "shot": {"value": 2, "touch": 2}})",
     R"({"chain": [8, 3, 2]})"},
};
INSTANTIATE_TEST_SUITE_P(Kinds, PropScenario, ::testing::ValuesIn(kProps), ScenarioTesting::CaseName);

class PropBallTest : public ScenarioTesting::ScenarioTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void Tick(int frames = 1) {
        Step(frames);
        framesRun += frames;
    }
    // Ticks until the prop has run its time and the chain starts to close up.
    void RunProp() {
        while (!NodeManager::isMoveBack && framesRun < 600)
            Tick();
    }
    float Seconds() const { return static_cast<float>(framesRun) * kFrame; }

    int framesRun = 0;
};

TEST_F(PropBallTest, LightningLastsTwoSecondsAndATenthPerStruckBall) {
    std::vector<NumberNode*> chain =
        Shoot(R"({"chain": [8, 2, 8, 5, 8, 4], "shot": {"value": 8, "touch": 3}})");
    Tick();
    // The struck balls stay in the chain, dead, while the bolts fly; the prop ball rises.
    EXPECT_EQ(NodeManager::GetNodes().Count(), 6);
    for (size_t i : {0u, 2u, 4u}) {
        EXPECT_FALSE(chain[i]->alive);
        EXPECT_TRUE(chain[i]->dieLightning);
    }
    EXPECT_TRUE(chain[1]->alive);
    EXPECT_FLOAT_EQ(chain[3]->transform->Position().y, 0.5f);
    EXPECT_TRUE(chain[1]->animator->GetBool("Stop"));

    RunProp();

    EXPECT_NEAR(Seconds(), 2.3f, 1.5f * kFrame);
    EXPECT_EQ(NodeManager::GetNodes().Count(), 2);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "SetAllNodesStop"), 1);
}

TEST_F(PropBallTest, FireBurnsItsNeighboursAndTakesTheirValuesLate) {
    std::vector<NumberNode*> chain =
        Shoot(R"({"chain": [8, 16, 9, 32, 4], "shot": {"value": 2, "touch": 2}})");
    Tick();
    EXPECT_FALSE(chain[2]->alive); // the prop ball burns out at once, hidden
    EXPECT_EQ(chain[2]->transform->LocalScale(), Engine::Vector3::Zero());

    Tick(36);
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_TRUE(chain[i]->fire) << i; // caught fire half a second in

    while (chain[0]->value == 8 && framesRun < 600)
        Tick();
    EXPECT_NEAR(Seconds(), 2.3f + kFrame, 1.5f * kFrame);
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(chain[i]->value, 2) << i;

    RunProp();
    EXPECT_NEAR(Seconds(), 3.8f, 1.5f * kFrame);
}

TEST_F(PropBallTest, ASecondFreezeDoesNotLengthenTheFirst) {
    std::vector<NumberNode*> chain = Shoot(
        R"({"chain": [2, 3, 4, 65, 8], "shot": {"value": 2, "touch": 1}, "settings": {"forzenTime": 3}})");
    Tick(66);
    EXPECT_TRUE(NodeManager::isForzen);
    EXPECT_TRUE(chain[0]->ice); // every living ball is iced a second after the freeze
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);

    Scenarios::HandOverShot(world, *chain[3], 4, true);
    const float head = chain[0]->GetPathDistanceTravelled();
    bool crept = false;
    while (NodeManager::isForzen && framesRun < 600) {
        Tick();
        crept = crept || (NodeManager::isForzen && chain[0]->GetPathDistanceTravelled() != head);
    }

    // The freeze counts from the first hit's frame; the thaw comes in the next creep frame.
    EXPECT_NEAR(Seconds(), 3.0f + kFrame, 1.5f * kFrame);
    EXPECT_FALSE(crept);
    for (size_t i : {0u, 2u, 4u})
        EXPECT_FALSE(chain[i]->ice) << i;
}

TEST_F(PropBallTest, PropLookupsTreatAnUnknownKindAsBomb) {
    struct Case {
        int type;
        int single, twice, formValue;
    };
    NodeManager::forezenNo = 1;
    NodeManager::fireNo = 2;
    NodeManager::lightingNo = 3;
    NodeManager::arrayNo = 4;
    NodeManager::bombNo = 5;
    const Case cases[] = {{0, 2, 64, 1},   {1, 8, 256, 2},  {2, 4, 128, 3},  {3, 32, 1024, 4},
                          {4, 16, 512, 5}, {7, 16, 512, 5}, {-1, 16, 512, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(NodeManager::GetPropBallValue(c.type, false), c.single) << c.type;
        EXPECT_EQ(NodeManager::GetPropBallValue(c.type, true), c.twice) << c.type;
        EXPECT_EQ(NodeManager::GetPropBallFormValue(c.type), c.formValue) << c.type;
    }
}

} // namespace
