/*
 * Checks how the chain moves in each phase of play and how it takes in a shot, offers the next
 * value and decides on a win. The tests lay balls at known distances, set speeds and times in
 * NodeManager's static fields and choose a game state, then tick the world or call one move
 * directly and compare the distances. The state has to be set before the move, because it decides
 * which step a frame makes and at what speed. A direct call also needs the frame time set by hand.
 * The static fields are shared, so loops over cases clear the chain first.
 */
#include "chain/NodeManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/core/Log.h"
#include "frame/GameData.h"
#include "levels/LoadCellData.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

using ChainTesting::Distances;
using ChainTesting::LayChainAt;
using Nodes::NodeManager;
using Nodes::NumberNode;
using States::Game::GameState;
using States::Game::GameStateManager;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

class NodeManagerTest : public GameTesting::GameTest {
protected:
    // A frame length that adds up exactly, so the creep phases end on known frames.
    static constexpr float kFrame = 1.0f / 32;

    void SetUp() override {
        GameTest::SetUp();
        scene.Build(world);
    }

    // Ticks frame by frame; per frame, '1' when the head moved and '0' when it stood, and 'M'
    // or 'I' for the animation the head was last asked to play.
    void Run(NumberNode* head, int frames, std::string& moves, std::string& animations) {
        for (int i = 0; i < frames; ++i) {
            const float before = head->pathFollower->distanceTravelled;
            world.Tick(kFrame);
            // Exact comparison is right here: a head that stands keeps its distance unchanged to
            // the last bit.
            moves += head->pathFollower->distanceTravelled != before ? '1' : '0';
            animations += head->lastAni == "Move" ? 'M' : 'I';
        }
    }

    ChainTesting::ChainScene scene;
};

// The values set before the reset differ from the defaults, so the checks fail for a field that
// the reset leaves out. A next ball value of -1 means that none has been chosen.
TEST_F(NodeManagerTest, AFreshGameStartsFromTheDefaultsWithAnEmptyChain) {
    LayChainAt(world, {1, 1.5f});
    NodeManager::startSpeed = 9;
    NodeManager::isForzen = true;
    NodeManager::SetNextBallValue(8);

    ResetGame();

    EXPECT_EQ(NodeManager::startSpeed, 5);
    EXPECT_FALSE(NodeManager::isForzen);
    EXPECT_EQ(NodeManager::GetNextBallValue(), -1);
    EXPECT_FALSE(NodeManager::nodeDestroyer);
    EXPECT_EQ(NodeManager::GetNodes().Count(), 0);
}

TEST_F(NodeManagerTest, CreepsInTheIdleJumpRhythm) {
    struct Case {
        bool startBallsLeft;
        const char* moves;
        const char* animations;
        float speed; // of every moving frame
    };
    // Idle 4 frames, jump 8 frames; the frame that ends a jump never moves.
    const Case cases[] = {
        {true, "111111111110111111111110", "IIIMMMMMMMMIIIIMMMMMMMMI", 1},
        {false, "000011111110000011111110", "IIIMMMMMMMMIIIIMMMMMMMMI", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startBallsLeft ? "start balls left" : "all start balls in");
        NodeManager::InitNode();
        // The strings begin with the first idle frame, so the rhythm must not carry on from where
        // the case before stopped.
        NodeManager::ResetJump();
        NodeManager::idleTime = 4 * kFrame;
        NodeManager::jumpTime = 8 * kFrame;
        NodeManager::startSpeed = 1;
        NodeManager::jumpSpeed = 3;
        NodeManager::isStartAmout = c.startBallsLeft;
        std::vector<NumberNode*> chain = LayChainAt(world, {1, 1.5f});

        std::string moves, animations;
        Run(chain[0], 24, moves, animations);

        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(animations, c.animations);
        // With start balls left, 22 moving frames of 1/32 second at speed 1 give 0.6875 units;
        // without them, 14 frames at speed 3 give 1.3125.
        const float moved =
            c.speed * kFrame * static_cast<float>(std::count(moves.begin(), moves.end(), '1'));
        EXPECT_THAT(Distances(chain),
                    Pointwise(FloatNear(1e-4f), std::vector<float>{1 + moved, 1.5f + moved}));
    }
}

TEST_F(NodeManagerTest, AFrozenChainStandsUntilTheFreezeHasRunOutInAnyState) {
    NodeManager::idleTime = 4 * kFrame;
    NodeManager::jumpTime = 8 * kFrame;
    // The sixteen frames are spread over three states: 4 in shooting, 4 paused and 8 before
    // insertion. The sixteenth frame completes the time, so it thaws the chain and already moves
    // it.
    NodeManager::forzenTime = 16 * kFrame;
    NodeManager::isForzen = true;
    std::vector<NumberNode*> chain = LayChainAt(world, {1, 1.5f});
    chain[0]->ice = Make("Ice", chain[0]->gameObject);

    std::string moves, animations;
    GameStateManager::SwitchToShooting();
    Run(chain[0], 4, moves, animations);
    GameStateManager::Pause();
    Run(chain[0], 4, moves, animations);
    GameStateManager::SwitchToPreInsertion();
    Run(chain[0], 8, moves, animations);

    // The freeze is counted in every state; the first creep frame after it thaws the chain.
    EXPECT_EQ(moves, "0000000000000001");
    EXPECT_EQ(animations, "IIIIIIIIIIIIIIII");
    EXPECT_FALSE(NodeManager::isForzen);
    EXPECT_EQ(NodeManager::cntForzenTime, 0);
    EXPECT_FALSE(chain[0]->ice);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "SetAllNodesReplay"), 1);
}

TEST_F(NodeManagerTest, AForwardPushStopsAtTheFirstGap) {
    std::vector<NumberNode*> chain = LayChainAt(world, {1, 1.5f, 2, 3, 3.5f});
    GameStateManager::SwitchToShooting();
    NodeManager::travelSpeed = 1;
    world.time.deltaTime = 0.1f;

    NodeManager::MoveNodesForward();

    // The push of 1 * 0.1 passes from ball to ball while they touch. Between 2 and 3 lies a whole
    // unit, so the balls at 3 and 3.5 stay.
    EXPECT_THAT(Distances(chain), Pointwise(FloatNear(1e-5f), std::vector<float>{1.1f, 1.6f, 2.1f, 3, 3.5f}));
}

TEST_F(NodeManagerTest, PullingBackMovesTheFrontGroupUntilTheChainIsClosed) {
    std::vector<NumberNode*> chain = LayChainAt(world, {1, 1.5f, 2, 3, 3.5f});
    GameStateManager::SwitchToEat();
    NodeManager::isMoveBack = true;
    NodeManager::moveBackSpeed = 1;

    // Each frame pulls the group nearest the path's end back by 0.1, so 3 and 3.5 need five frames
    // to reach 2.5 and 3. The move then switches isMoveBack off itself; the limit of 20 frames
    // catches one that does not.
    for (int frame = 0; frame < 20 && NodeManager::isMoveBack; ++frame)
        world.Tick(0.1f);

    EXPECT_FALSE(NodeManager::isMoveBack);
    EXPECT_TRUE(NodeManager::AllNodesTouch());
    EXPECT_THAT(Distances(chain), Pointwise(FloatNear(1e-4f), std::vector<float>{1, 1.5f, 2, 2.5f, 3}));
}

TEST_F(NodeManagerTest, AWalkStopsAtABallDestroyedWhileStillInTheChain) {
    std::vector<NumberNode*> chain = LayChainAt(world, {1, 1.5f, 2, 2.5f});
    GameStateManager::Init(); // paused: the frame that destroys the ball moves nothing
    // The ball is destroyed behind the chain's back, without the removal, so its link stays in the
    // list with no ball behind it.
    world.Destroy(chain[2]->gameObject);
    Step();
    // The pointer chain[2] is invalid from here on, so the distances are read through a list
    // without it.
    const std::vector<NumberNode*> left = {chain[0], chain[1], chain[3]};
    GameStateManager::SwitchToShooting();
    NodeManager::travelSpeed = 1;
    world.time.deltaTime = 0.1f;

    NodeManager::MoveNodesForward(); // the head pushes up to the gap the destroyed ball left
    EXPECT_THAT(Distances(left), Pointwise(FloatNear(1e-5f), std::vector<float>{1.1f, 1.6f, 2.5f}));

    GameStateManager::SwitchToEat();
    NodeManager::isMoveBack = true;
    NodeManager::moveBackSpeed = 1;
    NodeManager::MoveNodesBack(); // the tail's group ends there too
    EXPECT_THAT(Distances(left), Pointwise(FloatNear(1e-5f), std::vector<float>{1.1f, 1.6f, 2.4f}));
    EXPECT_FALSE(NodeManager::AllNodesTouch());
}

TEST_F(NodeManagerTest, AllNodesTouchOnlyWhenNoNeighboursArePartedByMoreThanTheTouchDistance) {
    struct Case {
        std::vector<float> distances;
        bool touch;
    };
    // An empty chain and a single ball have no neighbours to be parted and count as touching. A
    // gap of 0.55 still touches and one of 0.6 does not, whether it is the first gap or the last.
    const Case cases[] = {
        {{}, true}, {{4}, true}, {{1, 1.5f, 2.05f}, true}, {{1, 1.5f, 2.1f}, false}, {{1, 1.6f, 2.1f}, false},
    };
    for (const Case& c : cases) {
        NodeManager::InitNode();
        LayChainAt(world, c.distances);
        EXPECT_EQ(NodeManager::AllNodesTouch(), c.touch) << ::testing::PrintToString(c.distances);
    }
}

// The knock-back step is 2 * 0.1, which takes the first ball from 0.05 to -0.15, past the start of
// the path. That ends the knock-back in the middle of the walk, and the other two balls move back
// by the new state's 1 * 0.1, to 0.45 and 0.95.
TEST_F(NodeManagerTest, AKnockBackThatReachesThePathStartEndsAndTheRestStepAtTheNewStatesSpeed) {
    std::vector<NumberNode*> chain = LayChainAt(world, {0.05f, 0.55f, 1.05f});
    GameStateManager::SwitchToMoveBack();
    NodeManager::moveBackSpeed = 2;
    NodeManager::startSpeed = 1; // the creep speed of PREINSERTION while start balls remain
    // Ten seconds are far more than the one frame run here, so it is the start of the path that
    // ends the knock-back and not its time.
    NodeManager::backTime = 10;
    NodeManager::backCntTime = 0.3f;

    world.Tick(0.1f);

    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    EXPECT_EQ(NodeManager::backCntTime, 0);
    EXPECT_THAT(Distances(chain), Pointwise(FloatNear(1e-5f), std::vector<float>{-0.15f, 0.45f, 0.95f}));
    // The distance goes below zero, but the ball itself is not placed there: it stays where it was
    // drawn before.
    EXPECT_NEAR(chain[0]->transform->Position().x, 0.05f, 1e-4f);
}

// The time is checked after the move, so even a knock-back of 0 seconds makes one full step of 2 *
// 0.1 before the state changes.
TEST_F(NodeManagerTest, AKnockBackOfNoTimeLastsOneStep) {
    std::vector<NumberNode*> chain = LayChainAt(world, {5, 5.5f});
    GameStateManager::SwitchToMoveBack();
    NodeManager::moveBackSpeed = 2;
    NodeManager::backTime = 0;

    world.Tick(0.1f);

    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    EXPECT_THAT(Distances(chain), Pointwise(FloatNear(1e-5f), std::vector<float>{4.8f, 5.3f}));
}

TEST_F(NodeManagerTest, TheFrameStepRestsWhileTheSettingsAreOpenOrWithoutADestroyer) {
    std::vector<NumberNode*> chain = LayChainAt(world, {1, 1.5f});
    GameStateManager::SwitchToShooting();

    NodeManager::isSetting = true;
    Step();
    EXPECT_THAT(Distances(chain), ElementsAre(1, 1.5f));

    NodeManager::isSetting = false;
    world.Destroy(scene.destroyer->gameObject); // gone at the end of this frame
    Step();
    // The distances are taken after the frame in which the destroyer goes, since the chain may
    // still have moved in that one.
    const std::vector<float> before = Distances(chain);
    Step();
    EXPECT_EQ(Distances(chain), before);
}

TEST_F(NodeManagerTest, AnUnexpectedStateIsLoggedAndSkipped) {
    std::vector<NumberNode*> chain = LayChainAt(world, {1, 1.5f});
    GameStateManager::SwitchToTrigger();

    Step();

    EXPECT_EQ(
        Engine::Log::CountCaptured(Engine::LogLevel::Error, "An unexpected game state has been encountered!"),
        1);
    EXPECT_THAT(Distances(chain), ElementsAre(1, 1.5f));
}

TEST_F(NodeManagerTest, TheNextBallValueIsAPlainValueOfTheChainButNeverOneOfTheTwoLargest) {
    struct Case {
        std::vector<int> values; // from the path's start to its end
        std::set<int> offered;   // every value offered over many draws
    };
    const Case cases[] = {
        {{}, {2}},         {{2, 4, 8}, {2}}, {{16, 2, 8, 4}, {2, 4}},
        {{3, 8, 65}, {8}}, {{8, 8, 4}, {4}}, {{5, 9, 1025}, {2}},
    };
    for (const Case& c : cases) {
        NodeManager::InitNode();
        ChainTesting::LayChainOf(world, c.values);

        std::set<int> offered;
        for (int draw = 0; draw < 40; ++draw)
            offered.insert(NodeManager::GetANodeNum());
        EXPECT_EQ(offered, c.offered) << ::testing::PrintToString(c.values);
    }
}

TEST_F(NodeManagerTest, TheLevelIsWonWhenOnlyPropBallsAreLeftAndEveryBallHasEntered) {
    enum class Loader { None, BallsLeft, AllDealt };
    struct Case {
        std::vector<int> values;
        bool firstDead;
        Loader loader;
        bool won;
    };
    // An empty chain wins once everything is dealt. A dead 4 that is still linked holds the win
    // back until it is removed, and without a loader there is no win at all.
    const Case cases[] = {
        {{3, 65, 1025}, false, Loader::AllDealt, true}, {{}, false, Loader::AllDealt, true},
        {{3, 4}, false, Loader::AllDealt, false},       {{4, 3}, true, Loader::AllDealt, false},
        {{3}, false, Loader::BallsLeft, false},         {{3}, false, Loader::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        // A win pauses the play, so the state is put back before the next case checks it.
        GameStateManager::SwitchToPreInsertion();
        NodeManager::InitNode();
        std::vector<NumberNode*> chain = ChainTesting::LayChainOf(world, c.values);
        if (c.firstDead) chain[0]->alive = false;
        Engine::GameObject* loaderObject = nullptr;
        if (c.loader != Loader::None) {
            loaderObject = Make("LoadCellData");
            auto* loader = loaderObject->AddComponent<LoadCellData>();
            if (c.loader == Loader::BallsLeft) loader->ballValues = {2};
        }
        // The level is read anew in each case because every win raises it by one.
        const int level = Frame::GameData::Instance()->JsonData.PlayerData.level;

        EXPECT_EQ(NodeManager::JudgeWin(), c.won);

        // The win sequence raised the level and paused the play.
        EXPECT_EQ(Frame::GameData::Instance()->JsonData.PlayerData.level, level + (c.won ? 1 : 0));
        EXPECT_EQ(GameStateManager::GetGameState(), c.won ? GameState::PAUSED : GameState::PREINSERTION);
        // The loader has to be gone before the next case, which may expect none or one with other
        // contents. The Step completes its destruction.
        if (loaderObject != nullptr) world.Destroy(loaderObject);
        Step();
    }
    // Two of the cases win, and each win is logged once.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Warning, "Win"), 2);
}

class InsertionTest : public GameTesting::GameTest,
                      public ::testing::WithParamInterface<std::tuple<float, float, bool>> {};

// The shot lands half a ball ahead of the touched ball when it lies further along the path's
// main axis, else half a ball behind it. Parameters: the direction of the path along x, the
// shot's x offset from the touched ball, whether it goes ahead.
TEST_P(InsertionTest, TheShotGoesIntoTheChainHalfABallAheadOrBehindTheTouchedBall) {
    // Ahead means further towards the path's end, so on the path running along -x an offset of
    // -0.2 is ahead. An offset of 0 is not further along and puts the shot behind.
    const auto [pathward, offset, ahead] = GetParam();
    ChainTesting::ChainScene scene;
    scene.Build(world, ChainTesting::StraightLine({pathward > 0 ? 0.0f : 20.0f, 0, 0},
                                                  {pathward > 0 ? 20.0f : 0.0f, 0, 0}));
    std::vector<NumberNode*> chain = LayChainAt(world, {4.5f, 5, 5.5f});
    NumberNode* shot = ChainTesting::MakeBall(world, 8, 0);
    // The sideways 0.3 is larger than the offset along the path, yet it must not influence the
    // side, since the path's main axis is x.
    shot->transform->SetPosition(chain[1]->transform->Position() + Engine::Vector3{offset, 0, 0.3f});
    GameStateManager::SwitchToShooting();

    NodeManager::InsertAtPlaceOf(NodeManager::GetNodes().Find(chain[1]), shot);

    const MathLists::NodeLink* link = NodeManager::GetNodes().Find(shot);
    ASSERT_NE(link, nullptr);
    // Links run from the path's start to its end, so a shot that went ahead has the touched ball
    // as its previous link.
    EXPECT_EQ(ahead ? link->Previous()->Value() : link->Next()->Value(), chain[1]);
    // Balls are half a unit apart, so half a ball is 0.25 and the shot sits at 5.25 or 4.75,
    // midway between the touched ball and its neighbour.
    EXPECT_FLOAT_EQ(shot->pathFollower->distanceTravelled, ahead ? 5.25f : 4.75f);
    EXPECT_NEAR(shot->transform->Position().x, scene.gutter->GetPointAtDistance(ahead ? 5.25f : 4.75f).x,
                1e-4f);
    EXPECT_EQ(shot->state, Nodes::NodeState::COMBIN);
    EXPECT_EQ(NodeManager::newlyInsertedNode.Get(), shot);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::DISPERSING);
}

INSTANTIATE_TEST_SUITE_P(Sides, InsertionTest,
                         ::testing::Values(std::make_tuple(1.0f, 0.2f, true),
                                           std::make_tuple(1.0f, -0.2f, false),
                                           std::make_tuple(1.0f, 0.0f, false),
                                           std::make_tuple(-1.0f, -0.2f, true),
                                           std::make_tuple(-1.0f, 0.2f, false)));

TEST_F(NodeManagerTest, AHitPropBallIsRecordedAndStartsItsEffect) {
    std::vector<NumberNode*> chain = ChainTesting::LayChainOf(world, {2, NodeManager::bombBallValue});
    GameStateManager::SwitchToShooting();

    // The shot's value alone is handed over, not the ball, so it has to be recorded together with
    // the touched prop before the state changes.
    NodeManager::SetPropNode(chain[1], 16);

    EXPECT_EQ(NodeManager::newlyPropNode.Get(), chain[1]);
    EXPECT_EQ(NodeManager::shootBallValue, 16);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::Prop);
}

} // namespace
