// A shot in the chain: dispersal, eating, combining, the combo and its praise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "engine/animation/Animator.h"
#include "engine/path/PathCreator.h"
#include "levels/LoadCellData.h"
#include "support/ScenarioFixture.h"
#include "ui/CanvasManager.h"

using Nodes::NodeManager;
using Nodes::NumberNode;
using ScenarioTesting::ExpectOutcome;
using ScenarioTesting::ScenarioCase;
using States::Game::GameState;
using States::Game::GameStateManager;

namespace {

class ShotPhaseScenario : public ScenarioTesting::ScenarioTest,
                          public ::testing::WithParamInterface<ScenarioCase> {};

// Run plays the row's shot from landing to the end of its phase, and ExpectOutcome holds the
// result against the expected JSON. A row names just the results it is about:
// BelowTheStartLevelTheEaterDoubles gives no sounds, although its balls do combine.
TEST_P(ShotPhaseScenario, GivesTheChainComboAndPraise) {
    ExpectOutcome(Run(GetParam().scenario), GetParam().expected);
}

// One step eats the equal balls around the eater and doubles it once, however many there are: the
// 8 between two 8s becomes 16 with two Combine sounds but a combo of 1. In the second row 8 eats
// 8, and the resulting 16 eats 16, which makes two steps, a praise and a knock-back. With
// forezenNo at 4, four eaten 2s turn the eater into 3, value plus one, from level 5 on; three
// eaten, or level 4, give a plain 4. An eater that has become a prop stops there, even next to
// another 3.
const ScenarioCase kShotPhases[] = {
    {"EatsEqualNeighboursOnBothSidesAndDoublesOnce",
     R"({"chain": [4, 8, 8, 2], "shot": {"value": 8, "touch": 1}})",
     R"({"chain": [4, 16, 2], "combo": 1, "sounds": ["Combine", "Combine"], "praise": null, "back_time": 0,
         "states": ["DISPERSING", "EAT", "COMBINE", "PREINSERTION"]})"},
    {"EatsAgainWithItsGrownValue", R"({"chain": [16, 8, 2], "shot": {"value": 8, "touch": 1}})",
     R"({"chain": [32, 2], "combo": 2, "sounds": ["Combine", "Combine", "Wow"], "praise": 2, "back_time": 0.2,
         "states": ["DISPERSING", "EAT", "COMBINE", "MOVEBACK", "PREINSERTION"]})"},
    {"NothingToEat", R"({"chain": [4, 2], "shot": {"value": 8, "touch": 1, "ahead": false}})",
     R"({"chain": [4, 8, 2], "combo": 0, "sounds": [], "praise": null})"},
    {"EnoughEatenAtTheStartLevelMakesAProp",
     R"({"chain": [2, 2, 2, 2], "shot": {"value": 2, "touch": 1}, "settings": {"forezenNo": 4}, "level": 5})",
     R"({"chain": [3], "combo": 1, "sounds": ["Combine", "Combine", "Combine", "Combine"]})"},
    {"BelowTheStartLevelTheEaterDoubles",
     R"({"chain": [2, 2, 2, 2], "shot": {"value": 2, "touch": 1}, "settings": {"forezenNo": 4}, "level": 4})",
     R"({"chain": [4], "combo": 1})"},
    {"TooFewEatenTheEaterDoubles",
     R"({"chain": [2, 2, 2], "shot": {"value": 2, "touch": 1}, "settings": {"forezenNo": 4}, "level": 5})",
     R"({"chain": [4], "combo": 1})"},
    {"APropEaterEatsNoMore", R"({"chain": [3, 2, 2, 2, 2], "shot": {"value": 2, "touch": 2}, "level": 5})",
     R"({"chain": [3, 3], "combo": 1})"},
    {"GrownTo2048TheEaterDies", R"({"chain": [8, 1024], "shot": {"value": 1024, "touch": 1}})",
     R"({"chain": [8], "combo": 1, "sounds": ["Combine"]})"},
};
INSTANTIATE_TEST_SUITE_P(Chains, ShotPhaseScenario, ::testing::ValuesIn(kShotPhases),
                         ScenarioTesting::CaseName);

// The prop each base value turns into when enough balls are eaten at once, from the prop's
// start level on.
struct PropMaking {
    int value;
    // Both strings are keys of the scenario's settings object. They must be spelled exactly, since
    // the reader refuses a setting it does not know.
    const char* countSetting;
    const char* levelSetting;
};

class PropMakingScenario : public ScenarioTesting::ScenarioTest,
                           public ::testing::WithParamInterface<PropMaking> {};

// Two balls of the base value meet a shot of the same value, so one step eats two, which just
// reaches the count setting of 2. For a base value of 8 the eater is expected to be 16 at level 6
// and 9 at level 7.
TEST_P(PropMakingScenario, TurnsTheEaterIntoItsPropFromTheStartLevelOn) {
    const PropMaking& c = GetParam();
    // The start level is set to 7, so these two levels lie on both sides of the limit and show
    // that the start level itself already makes props.
    for (int level : {6, 7}) {
        SCOPED_TRACE("player level " + std::to_string(level));
        // The second level would otherwise start with the ball that the first one left in the
        // chain.
        NodeManager::InitNode();
        const std::string value = std::to_string(c.value);
        const std::string scenario = R"({"chain": [)" + value + ", " + value + R"(], "shot": {"value": )" +
                                     value + R"(, "touch": 0}, "settings": {")" + c.countSetting +
                                     R"(": 2, ")" + c.levelSetting + R"(": 7}, "level": )" +
                                     std::to_string(level) + "}";
        const int grown = level >= 7 ? c.value + 1 : c.value * 2;
        std::vector<int> chain;
        // A ball that doubles to 2048 dies, so for 1024 at level 6 the expected chain is empty. At
        // level 7 the same shot leaves the prop 1025, which is below the limit and stays.
        if (grown < 2048) chain.push_back(grown);
        EXPECT_EQ(Run(scenario).chain, chain);
    }
}

// The ten values are the powers of two from 2 to 1024. Each pair of settings serves two of them
// that lie a factor of 32 apart, such as 2 and 64, so both have to lead to the same kind of prop.
INSTANTIATE_TEST_SUITE_P(BaseValues, PropMakingScenario,
                         ::testing::Values(PropMaking{2, "forezenNo", "startFrozenLevel"},
                                           PropMaking{64, "forezenNo", "startFrozenLevel"},
                                           PropMaking{8, "fireNo", "startFireLevel"},
                                           PropMaking{256, "fireNo", "startFireLevel"},
                                           PropMaking{4, "lightingNo", "startLightLevel"},
                                           PropMaking{128, "lightingNo", "startLightLevel"},
                                           PropMaking{32, "arrayNo", "startArrayLevel"},
                                           PropMaking{1024, "arrayNo", "startArrayLevel"},
                                           PropMaking{16, "bombNo", "startBombLevel"},
                                           PropMaking{512, "bombNo", "startBombLevel"}));

// A run of n eat steps: the shot 2 lands at the front of 2^n … 4, 2 and grows one step at a time.
struct ComboCase {
    int combos;
    const char* praiseSound; // none for ""
    float backTime;
};

class ComboScenario : public ScenarioTesting::ScenarioTest,
                      public ::testing::WithParamInterface<ComboCase> {};

// For three combos the chain is 8, 4, 2 and the shot touches index 2, the last ball. The shot eats
// the 2 and becomes 4, eats the 4 and becomes 8, eats the 8 and becomes 16.
TEST_P(ComboScenario, PraisesAndKnocksBackByTheComboCount) {
    const ComboCase& c = GetParam();
    std::string chain;
    // The values fall towards the ball the shot touches, so after each doubling the next neighbour
    // is equal again. Any other order would end the run early.
    for (int value = 1 << c.combos; value >= 2; value /= 2)
        chain += (chain.empty() ? "" : ", ") + std::to_string(value);
    const std::string scenario = R"({"chain": [)" + chain + R"(], "shot": {"value": 2, "touch": )" +
                                 std::to_string(c.combos - 1) + "}}";

    const Scenarios::ChainScenarioResult result = Run(scenario);

    EXPECT_TRUE(result.finished);
    // The shot starts at 2 and doubles once per step: 2 << 3 is 16 for three combos. The largest
    // case, seven combos, ends at 256 and so stays clear of the limit of 2048 at which the eater
    // would die.
    EXPECT_EQ(result.chain, std::vector<int>{2 << c.combos});
    EXPECT_EQ(result.combo, c.combos);
    // Each step eats a single ball here, so there is one Combine per combo. The praise follows
    // after the last of them and not between the steps.
    std::vector<std::string> sounds(static_cast<size_t>(c.combos), "Combine");
    if (*c.praiseSound != '\0') sounds.push_back(c.praiseSound);
    EXPECT_EQ(result.sounds, sounds);
    EXPECT_EQ(result.praise, c.combos >= 2 ? std::optional<int>(c.combos) : std::nullopt);
    EXPECT_FLOAT_EQ(result.backTime, c.backTime);
    // The combo panel counts from the second step on and is hidden at the end.
    std::vector<int> comboLevels;
    // The requested level is one more than the step it belongs to: three combos ask for 3 and then
    // 4, and a single combo asks for nothing.
    for (int combo = 2; combo <= c.combos; ++combo)
        comboLevels.push_back(combo + 1);
    EXPECT_EQ(CanvasManager::Instance()->comboLevelRequests, comboLevels);
    EXPECT_EQ(CanvasManager::Instance()->comboPanelRequests.back(), false);
}

// The knock-back starts at 0.2 for two combos, grows by 0.1 per combo and stops growing at 0.6, so
// six and seven combos share it while their praise still differs. The sound names are compared as
// they stand, spelling included.
INSTANTIATE_TEST_SUITE_P(Counts, ComboScenario,
                         ::testing::Values(ComboCase{1, "", 0}, ComboCase{2, "Wow", 0.2f},
                                           ComboCase{3, "Good", 0.3f}, ComboCase{4, "Great", 0.4f},
                                           ComboCase{5, "Exellent", 0.5f}, ComboCase{6, "Unbeliveable", 0.6f},
                                           ComboCase{7, "Amazing", 0.6f}));

using ShotPhaseTest = ScenarioTesting::ScenarioTest;

TEST_F(ShotPhaseTest, DispersalEndsInTheFirstFrameBothNeighboursAreApart) {
    // The shot lands at 11.25 between the 4 at 11 and the 8 at 11.5; each frame pushes both
    // neighbours, with the balls touching them, a step of 2.5 / 60 further away.
    std::vector<NumberNode*> chain = Shoot(R"({"chain": [2, 4, 8, 16], "shot": {"value": 32, "touch": 1}})");
    int frames = 0;
    // The limit of 60 frames lets a dispersal that does not end fail at the frame count below
    // instead of hanging the test.
    while (GameStateManager::GetGameState() == GameState::DISPERSING && frames < 60) {
        Step();
        ++frames;
    }

    // Each neighbour starts 0.25 from the shot. Seven pushes bring that to about 0.542, which
    // still counts as touching, and the eighth to about 0.583, which does not. Eight pushes are a
    // third of a unit, so the ball at 11 ends at about 10.667 and the one at 11.5 at about 11.833.
    const float moved = 8 * 2.5f / 60;
    EXPECT_EQ(frames, 9); // eight pushes, then the frame that finds both apart
    // Shoot returns the four balls that were laid, without the shot, so the expected list has four
    // entries and no 11.25.
    EXPECT_THAT(ChainTesting::Distances(chain),
                testing::Pointwise(testing::FloatNear(1e-4f),
                                   std::vector<float>{10.5f - moved, 11 - moved, 11.5f + moved, 12 + moved}));
}

// The gutter runs along +x, along -x, or (the quarter circle, 5 units in) mostly along +z.
class InsertionSideScenario : public ScenarioTesting::ScenarioTest,
                              public ::testing::WithParamInterface<std::vector<Engine::Vector3>> {
protected:
    // The fixture lays its balls along these points in place of its own gutter, which lets the
    // same two shots run on each of the paths.
    std::vector<Engine::Vector3> GutterPath() const override { return GetParam(); }
};

// The values 4, 2 and 8 differ, so nothing is eaten and the final order shows where the shot went.
// The chain is listed from the path's start to its end: ahead of the touched 4 gives 4, 8, 2 and
// behind it gives 8, 4, 2. A test of x alone would get the reversed line and the quarter circle
// wrong.
TEST_P(InsertionSideScenario, PutsTheShotOnItsSideAlongThePathsMainAxis) {
    EXPECT_EQ(Run(R"({"chain": [4, 2], "front": 5, "shot": {"value": 8, "touch": 0, "ahead": true}})").chain,
              (std::vector<int>{4, 8, 2}));
    NodeManager::InitNode();
    EXPECT_EQ(Run(R"({"chain": [4, 2], "front": 5, "shot": {"value": 8, "touch": 0, "ahead": false}})").chain,
              (std::vector<int>{8, 4, 2}));
}

INSTANTIATE_TEST_SUITE_P(Gutters, InsertionSideScenario,
                         ::testing::Values(ChainTesting::StraightLine({0, 0, 0}, {20, 0, 0}),
                                           ChainTesting::StraightLine({20, 0, 0}, {0, 0, 0}),
                                           ChainTesting::QuarterCircle(10)));

// Without the freeze this chain and shot give a combo of 2 and a knock-back of 0.2, as the row
// EatsAgainWithItsGrownValue shows. Frozen, the balls still combine to 32, but the knock-back time
// is 0 and the phase passes through MOVEBACK for a single step.
TEST_F(ShotPhaseTest, AFrozenChainStopsTheShotFreezesItAndKnocksBackForOneStep) {
    std::vector<NumberNode*> chain =
        Shoot(R"({"chain": [16, 8, 2], "frozen": true, "shot": {"value": 8, "touch": 1}})");
    NumberNode* shot = NodeManager::newlyInsertedNode.Get();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->animator->GetBool("Stop"));
    EXPECT_EQ(shot->lastAni, "Idle");

    std::vector<GameState> states;
    // The state is noted once after each frame, so a knock-back lasting several frames would
    // appear several times. That is what makes a count of 1 below mean one step.
    for (int frame = 0; frame < 600 && GameStateManager::GetGameState() != GameState::PREINSERTION; ++frame) {
        Step();
        states.push_back(GameStateManager::GetGameState());
    }

    EXPECT_EQ(std::count(states.begin(), states.end(), GameState::MOVEBACK), 1);
    EXPECT_EQ(NodeManager::backTime, 0);
    EXPECT_EQ(shot->value, 32);
    EXPECT_TRUE(shot->ice); // frozen since the end of its dispersal
}

// This starts the combine step directly, without a shot, to look at the chain right after a single
// step. An equal ball behind the eater leaves it alive with double its value; an equal ball ahead
// leaves neither of the two.
TEST_F(ShotPhaseTest, ACombineBehindKeepsTheEaterAndOneAheadRemovesBoth) {
    struct Case {
        std::vector<int> values;
        std::vector<int> afterCombine; // the eater is the middle ball
        bool eaterKept;
    };
    const Case cases[] = {{{8, 8, 4}, {16, 4}, true}, {{4, 8, 8}, {4}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        NodeManager::InitNode();
        Step();
        Scenarios::ChainScenario scenario;
        scenario.chain = c.values;
        std::vector<NumberNode*> chain = Scenarios::SetUpChainScenario(world, scenario);
        // The combine works on the newly inserted ball, so the middle ball is put in that place by
        // hand before the state is switched.
        NodeManager::newlyInsertedNode = chain[1];
        NodeManager::comboNum = 0;
        GameStateManager::SwitchToCombine();

        Step();
        std::vector<int> values;
        // Balls that died in this step may still be linked, so the alive flag decides what counts
        // as left, not the length of the list.
        for (const NumberNode* node : NodeManager::GetNodes())
            if (node->alive) values.push_back(node->value);
        EXPECT_EQ(values, c.afterCombine);
        EXPECT_EQ(NodeManager::comboNum, 1);
        EXPECT_EQ(NodeManager::eatNum, 1);
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::COMBINE);

        // The list of requests goes on growing from case to case, so the second case can be judged
        // only by what it adds.
        const size_t praises = CanvasManager::Instance()->promoteRequests.size();
        for (int frame = 0; frame < 120 && GameStateManager::GetGameState() != GameState::PREINSERTION;
             ++frame)
            Step();
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
        // Without its eater the phase ends quietly and the combo count stays.
        EXPECT_EQ(NodeManager::comboNum, c.eaterKept ? 0 : 1);
        EXPECT_EQ(CanvasManager::Instance()->promoteRequests.size() - praises, c.eaterKept ? 1u : 0u);
    }
}

// The win needs both conditions: no plain ball left in the chain and no ball still to be dealt.
// The loader added here has no ball values left. The phase therefore ends in PAUSED and does not
// go on to COMBINE and PREINSERTION.
TEST_F(ShotPhaseTest, AShotThatLeavesOnlyPropBallsWinsAtOnce) {
    Make("LoadCellData")->AddComponent<LoadCellData>(); // every ball dealt

    const Scenarios::ChainScenarioResult result =
        Run(R"({"chain": [2, 2, 2, 2], "shot": {"value": 2, "touch": 1}, "level": 5})");

    // The eater became a frozen prop (3); the win panel that opens then clears the chain.
    ExpectOutcome(result, R"({"chain": [], "sounds": ["Combine", "Combine", "Combine", "Combine", "Win"],
                              "states": ["DISPERSING", "EAT", "PAUSED"]})");
}

// A long chain on a generated spiral lies along the path, every ball on its own spot, and the
// shot's phase runs on it as on a level's gutter.
TEST_F(ShotPhaseTest, ALongChainLiesAlongASpiralGutter) {
    std::string values;
    // Neighbours alternate between 8 and 4, and the shot is a 2, so nothing can be eaten and the
    // chain has to end with 400 + 1 balls. Half a unit apart, they reach from 250 back to about
    // 50, well inside the length of 300.
    for (int i = 0; i < 400; ++i)
        values += (i ? "," : "") + std::to_string(i % 2 ? 4 : 8);
    const Scenarios::ChainScenarioResult result =
        Run(R"({"chain": [)" + values +
            R"(], "front": 250, "gutter": {"spiral": {"length": 300}},
                                                          "shot": {"value": 2, "touch": 200}})");
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.chain.size(), 401u);

    // The scenario builds the spiral itself, so the test gets hold of it through the gutter that
    // the first ball follows.
    const Engine::PathCreator* path =
        NodeManager::GetNodes().First()->Value()->pathFollower->gutterPath.Get();
    ASSERT_NE(path, nullptr);
    EXPECT_NEAR(path->Length(), 300.0f, 3.0f);
    EXPECT_FALSE(path->Path()->SelfIntersectsXZ(1.0f));
    const NumberNode* previous = nullptr;
    for (const NumberNode* node : NodeManager::GetNodes()) {
        if (previous) {
            // Neighbours lie at least half a unit apart along the path, but the straight line
            // between two points of a curve is shorter. The limit of 0.4 leaves room for that and
            // still catches balls lying on one spot.
            EXPECT_GT((node->transform->Position() - previous->transform->Position()).Magnitude(), 0.4f);
        }
        previous = node;
    }
}

TEST_F(ShotPhaseTest, AScenarioNamesTheFieldItCannotRead) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each text has one fault and names the field that must be blamed. The touch 4294967296 is
    // 2^32 and would wrap to the valid index 0 in 32 bits; 4294967298 would wrap to a plain 2. The
    // value 1073741824 is 2^30, and doubling it would overflow an int. A touch of 1 is refused
    // because a chain of one ball has just index 0.
    const Case cases[] = {
        {R"({"shot": {"value": 2, "touch": 0}})", "'chain'"},
        {R"({"chain": [2, "4"], "shot": {"value": 2, "touch": 0}})", "'chain[1]'"},
        {R"({"chain": [2]})", "'shot'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 1}})", "'shot.touch'"},
        {R"({"chain": [2], "spacing": 0, "shot": {"value": 2, "touch": 0}})", "'spacing'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "settings": {"fastSpeed": 1}})",
         "'settings.fastSpeed'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "settings": {"fireNo": 2.5}})",
         "'settings.fireNo'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "level": 0})", "'level'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "gutter": {"loop": {}}})", "'gutter'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "gutter": {"spiral": {"length": -3}}})",
         "'gutter.spiral.length'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "gutter": {"spiral": {"turns": 3}}})",
         "'gutter.spiral'"},
        // Numbers the game cannot hold are refused, not narrowed or wrapped.
        {R"({"chain": [2], "shot": {"value": 2, "touch": 4294967296}})", "'shot.touch'"},
        {R"({"chain": [4294967298], "shot": {"value": 2, "touch": 0}})", "'chain[0]'"},
        {R"({"chain": [2, 0], "shot": {"value": 2, "touch": 0}})", "'chain[1]'"},
        {R"({"chain": [-8], "shot": {"value": 2, "touch": 0}})", "'chain[0]'"},
        {R"({"chain": [6], "shot": {"value": 2, "touch": 0}})", "'chain[0]'"},
        {R"({"chain": [1073741824], "shot": {"value": 1073741824, "touch": 0}})", "'chain[0]'"},
        {R"({"chain": [2], "shot": {"value": 131072, "touch": 0}})", "'shot.value'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "settings": {"travelSpeed": -5}})",
         "'settings.travelSpeed'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "settings": {"fireNo": 1}})",
         "'settings.fireNo'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "front": 1e300})", "'front'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "level": 100001})", "'level'"},
    };
    for (const Case& c : cases) {
        Scenarios::ChainScenario scenario;
        std::string error;
        // The texts are all valid JSON, so parse gets through and the refusal has to come from the
        // scenario reader.
        EXPECT_FALSE(Scenarios::ReadChainScenario(nlohmann::json::parse(c.text), scenario, error)) << c.text;
        // The quotes are part of the searched text, so a message about 'chain[1]' does not pass
        // for one about 'chain'.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

} // namespace
