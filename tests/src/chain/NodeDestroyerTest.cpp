/*
 * Checks how dead balls leave the chain, which effects they leave behind, and when a ball at the
 * end of the gutter loses the level. The tests lay balls at chosen distances, change them, and
 * then run one of two walks: DestroyDeadNodes, the removal, or Update, the watch made each frame.
 * The chain, the game state and the list of requested sounds outlive a single case, so loops over
 * cases clear the chain first and count losses as a difference. Destroyed objects disappear at the
 * end of a frame, so a Step is needed wherever they must really be gone.
 */
#include "chain/NodeDestroyer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "engine/core/Log.h"
#include "frame/SoundManager.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

using Nodes::NodeManager;
using Nodes::NumberNode;
using States::Game::GameStateManager;
using ::testing::ElementsAre;

namespace {

class NodeDestroyerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene.Build(world);
    }

    // Effect clones of that name in the scene.
    std::vector<Engine::GameObject*> Clones(const std::string& name) const {
        std::vector<Engine::GameObject*> found;
        // Root objects alone are searched, so an effect parented to another object would not be
        // found. The clones come back in the order of the world's roots, which the test of the
        // removal order depends on.
        for (Engine::GameObject* root : world.RootObjects())
            if (root->name == name) found.push_back(root);
        return found;
    }

    // How often the loss sequence has run.
    static int Losses() {
        // The loss sequence is recognised by its sound request. The count covers the whole test so
        // far, so callers that lose more than once compare it with an earlier value.
        const auto& requests = Frame::SoundManager::Instance()->playOnceRequests;
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [](const auto& request) { return request.name == "Lose"; }));
    }

    static std::vector<NumberNode*> Chain() {
        return {NodeManager::GetNodes().begin(), NodeManager::GetNodes().end()};
    }

    ChainTesting::ChainScene scene;
};

TEST_F(NodeDestroyerTest, ADeadBallLeavesWithTheLightningEffectOrElseTheBurstIfItHasOne) {
    struct Case {
        bool dieLightning;
        bool dieBomb;
        size_t lightning;
        size_t bursts;
    };
    // Lightning wins when both flags are set, and with neither flag the ball leaves without an
    // effect.
    const Case cases[] = {{true, true, 1, 0}, {true, false, 1, 0}, {false, true, 0, 1}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lightning " << c.dieLightning << ", bomb " << c.dieBomb);
        NodeManager::InitNode();
        Step(); // earlier balls and effect clones are gone only after their frame
        // Effects last for a second, longer than one case takes, so those of the previous case are
        // destroyed by hand or they would be counted again.
        for (Engine::GameObject* clone : Clones("BZ"))
            world.Destroy(clone);
        for (Engine::GameObject* clone : Clones("LightningDie"))
            world.Destroy(clone);
        Step();
        std::vector<NumberNode*> chain = ChainTesting::LayChainAt(world, {4.5f, 5, 5.5f});
        chain[1]->alive = false;
        chain[1]->dieLightning = c.dieLightning;
        chain[1]->dieBomb = c.dieBomb;

        scene.destroyer->DestroyDeadNodes();

        EXPECT_EQ(Clones("LightningDie").size(), c.lightning);
        EXPECT_EQ(Clones("BZ").size(), c.bursts);
        // In the case without effects this list is empty and the loop checks nothing; the two
        // counts above cover it.
        for (Engine::GameObject* clone : Clones(c.lightning ? "LightningDie" : "BZ")) {
            // The gutter runs along x from 0, so the dead ball laid at distance 5 also has x = 5.
            EXPECT_NEAR(clone->transform->Position().x, 5, 1e-4f);
            EXPECT_EQ(clone->transform->Parent(), nullptr);
        }
        EXPECT_THAT(Chain(), ElementsAre(chain[0], chain[2]));
    }
}

TEST_F(NodeDestroyerTest, DeadBallsAreTakenOutAfterTheWalkAndDestroyed) {
    std::vector<NumberNode*> chain = ChainTesting::LayChainAt(world, {1, 1.5f, 2, 2.5f, 3});
    // Balls 1 and 2 are neighbours and ball 4 is the last, so the walk has to get past a dead ball
    // followed by another and a dead end of the chain.
    for (int dead : {1, 2, 4})
        chain[dead]->alive = false;
    // A handle turns empty once its object is gone, so it can still be asked after the Step, when
    // the raw pointer chain[2] must no longer be used.
    Engine::Handle<Engine::GameObject> deadBall = chain[2]->gameObject;

    scene.destroyer->DestroyDeadNodes();

    EXPECT_THAT(Chain(), ElementsAre(chain[0], chain[3]));
    EXPECT_TRUE(deadBall->IsDestroyRequested());
    Step();
    EXPECT_FALSE(deadBall);
}

TEST_F(NodeDestroyerTest, ALivingChainIsLeftAlone) {
    std::vector<NumberNode*> chain = ChainTesting::LayChainAt(world, {1, 1.5f});

    scene.destroyer->DestroyDeadNodes();

    EXPECT_THAT(Chain(), ElementsAre(chain[0], chain[1]));
    EXPECT_TRUE(Clones("BZ").empty());
    EXPECT_EQ(Losses(), 0);
}

TEST_F(NodeDestroyerTest, ALivingBallThatHasTravelledTheWholePathLosesTheLevel) {
    const float length = scene.gutter->Length();
    struct Case {
        float distance;
        bool alive;
        bool loses;
    };
    // The limit belongs to the loss: on a gutter of 20 a ball at exactly 20 loses and one at 19.99
    // does not. A dead ball at the end does not count.
    const Case cases[] = {{length, true, true},
                          {length - 0.01f, true, false},
                          {length + 3, true, true},
                          {length, false, false}};
    for (const Case& c : cases) {
        for (bool byWatch : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "distance " << c.distance << (c.alive ? "" : ", dead")
                                              << (byWatch ? ", frame watch" : ", removal"));
            // A loss pauses the play and the watch rests while paused, so without this switch the
            // cases after a loss would see no loss from the watch.
            GameStateManager::SwitchToPreInsertion();
            NodeManager::InitNode();
            NumberNode* ball = ChainTesting::LayChainAt(world, {c.distance})[0];
            ball->alive = c.alive;
            const int before = Losses();

            if (byWatch) {
                scene.destroyer->Update();
            } else {
                scene.destroyer->DestroyDeadNodes();
            }

            EXPECT_EQ(Losses() - before, c.loses ? 1 : 0);
        }
    }
}

// Two balls lie past the end, yet a walk starts the loss sequence once and not once per ball.
// Pausing holds back the watch alone: a removal called while paused still loses.
TEST_F(NodeDestroyerTest, OneWalkLosesOnceAndTheWatchRestsWhilePaused) {
    struct Case {
        const char* name;
        void (*enter)();
        bool byWatch;
        int losses;
    };
    const Case cases[] = {{"watch in play", GameStateManager::SwitchToPreInsertion, true, 1},
                          {"removal in play", GameStateManager::SwitchToPreInsertion, false, 1},
                          {"watch while paused", GameStateManager::Init, true, 0},
                          {"removal while paused", GameStateManager::Init, false, 1}};
    const float length = scene.gutter->Length();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the paused state and then enters its own, so the loss of the case
        // before has no influence.
        GameStateManager::Init();
        c.enter();
        NodeManager::InitNode();
        ChainTesting::LayChainAt(world, {length + 0.5f, length + 1});
        const int before = Losses();

        if (c.byWatch) {
            scene.destroyer->Update();
        } else {
            scene.destroyer->DestroyDeadNodes();
        }
        scene.destroyer->Update(); // the loss has paused the play

        EXPECT_EQ(Losses() - before, c.losses);
    }
}

// Neither check walks the chain unless something happened since the last walk: each case
// brings a ball to the end in another way after a watch that found none there.
TEST_F(NodeDestroyerTest, TheWatchSeesEveryWayABallComesToTheEnd) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, which lets them be plain function pointers; whatever they
        // change comes in as an argument.
        void (*change)(ChainTesting::ChainScene& scene, Engine::World& world, NumberNode* ball);
    };
    const Case cases[] = {
        {"placed past the end",
         [](ChainTesting::ChainScene& scene, Engine::World&, NumberNode* ball) {
             ball->pathFollower->SetDistanceTravelled(scene.gutter->Length() + 1);
         }},
        {"stepped onto the end",
         [](ChainTesting::ChainScene&, Engine::World& world, NumberNode*) {
             GameStateManager::SwitchToShooting();
             // Speed 10 for 0.1 seconds is one unit, which takes the ball from 19.5 to 20.5 on a
             // gutter of 20. The frame time is set by hand because the move is called without a
             // Tick.
             NodeManager::travelSpeed = 10;
             world.time.deltaTime = 0.1f;
             NodeManager::MoveNodesForward();
             GameStateManager::SwitchToPreInsertion();
         }},
        {"its gutter shortened",
         [](ChainTesting::ChainScene& scene, Engine::World&, NumberNode*) {
             // The ball itself stays at 19.5. The end of the gutter moves to 10, which leaves the
             // ball past it.
             scene.gutter->SetPath(
                 std::make_shared<Engine::BezierPath>(ChainTesting::StraightLine({0, 0, 0}, {10, 0, 0})));
         }},
        {"a new gutter found",
         [](ChainTesting::ChainScene& scene, Engine::World& world, NumberNode* ball) {
             world.Destroy(scene.gutter->gameObject);
             world.Tick(1.0f / 60); // gone at the frame's end: the follower has lost its gutter
             scene.gutter =
                 ChainTesting::MakeGutter(world, ChainTesting::StraightLine({0, 0, 0}, {10, 0, 0}));
             // The follower looks for a gutter again here and finds the new one of 10 units, on
             // which its old distance of 19.5 is past the end.
             ball->pathFollower->Update();
         }},
        {"a ball past the end linked",
         [](ChainTesting::ChainScene& scene, Engine::World& world, NumberNode*) {
             NodeManager::AddNode(ChainTesting::MakeBall(world, 2, scene.gutter->Length() + 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameStateManager::SwitchToPreInsertion();
        NodeManager::InitNode();
        // An earlier case may have left a gutter of 10 units, on which a ball at 19.5 would lose
        // before the change is made.
        scene.gutter->SetPath(
            std::make_shared<Engine::BezierPath>(ChainTesting::StraightLine({0, 0, 0}, {20, 0, 0})));
        NumberNode* ball = ChainTesting::LayChainAt(world, {19.5f})[0];
        const int before = Losses();
        // Both walks see the ball short of the end first. A loss after the change then shows that
        // the change itself made the watch look again.
        for (bool byWatch : {true, false}) {
            if (byWatch) {
                scene.destroyer->Update();
            } else {
                scene.destroyer->DestroyDeadNodes();
            }
        }
        ASSERT_EQ(Losses(), before);

        c.change(scene, world, ball);
        scene.destroyer->Update();

        EXPECT_EQ(Losses() - before, 1);
        Step(); // the destroyed gutter and the loss sequence's end
    }
}

TEST_F(NodeDestroyerTest, ABallThatDiedSinceTheLastRemovalIsTakenOutInAnyWay) {
    struct Case {
        const char* name;
        void (*kill)(Engine::World& world, std::vector<NumberNode*>& chain);
    };
    const Case cases[] = {
        {"killed in the chain", [](Engine::World&, std::vector<NumberNode*>& chain) { chain[1]->Kill(); }},
        {"marked dead in the chain",
         [](Engine::World&, std::vector<NumberNode*>& chain) { chain[0]->alive = false; }},
        {"linked dead",
         [](Engine::World& world, std::vector<NumberNode*>& chain) {
             NumberNode* dead = ChainTesting::MakeBall(world, 2, 0.5f);
             dead->alive = false;
             NodeManager::AddNode(dead);
             chain.insert(chain.begin(), dead);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeManager::InitNode();
        std::vector<NumberNode*> chain = ChainTesting::LayChainAt(world, {1, 1.5f, 2});
        scene.destroyer->DestroyDeadNodes(); // a removal with nobody dead
        ASSERT_EQ(NodeManager::GetNodes().Count(), 3);

        c.kill(world, chain);
        scene.destroyer->DestroyDeadNodes();

        // The removed balls can still be read here because no frame has passed since the removal.
        // A Step before this loop would leave dangling pointers in the list.
        std::vector<NumberNode*> living;
        for (NumberNode* node : chain)
            if (node->alive) living.push_back(node);
        EXPECT_EQ(Chain(), living);
    }
}

TEST_F(NodeDestroyerTest, DeadBallsLeaveInChainOrderWhateverOrderTheyDiedIn) {
    struct Case {
        const char* name;
        std::vector<int> killed; // in the order they die
    };
    std::vector<int> everyOneBackwards;
    for (int i = 19; i >= 0; --i)
        everyOneBackwards.push_back(i);
    // Whatever the order of death, effects follow the order of the chain: killing 4, 3, 2 has to
    // give bursts at 1.5, 2 and 2.5. A ball marked dead twice bursts once. The last case kills all
    // twenty balls from the front backwards and leaves an empty chain.
    const Case cases[] = {
        {"one", {3}},
        {"neighbours, the tail-most first", {4, 3, 2}},
        {"parted by a living ball", {5, 1}},
        {"one killed twice", {2, 2}},
        {"more than are noted one by one", everyOneBackwards},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeManager::InitNode();
        Step();
        for (Engine::GameObject* clone : Clones("BZ"))
            world.Destroy(clone);
        Step();
        std::vector<float> distances;
        // Twenty balls from 0.5 to 10 stay well short of the gutter's end, so no loss gets in the
        // way.
        for (int i = 0; i < 20; ++i)
            distances.push_back(0.5f + 0.5f * static_cast<float>(i));
        std::vector<NumberNode*> chain = ChainTesting::LayChainAt(world, distances);
        // No effect flag is set here: a ball as it is laid bursts when it dies.
        for (int i : c.killed)
            chain[static_cast<size_t>(i)]->alive = false;

        scene.destroyer->DestroyDeadNodes();

        std::vector<float> expected;
        std::vector<NumberNode*> living;
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i]->alive) {
                living.push_back(chain[i]);
            } else {
                expected.push_back(distances[i]);
            }
        }
        std::vector<float> bursts;
        for (Engine::GameObject* clone : Clones("BZ"))
            bursts.push_back(clone->transform->Position().x);
        // Pointwise also compares the lengths, so a missing or doubled burst fails as well as one
        // out of order.
        EXPECT_THAT(bursts, ::testing::Pointwise(::testing::FloatNear(1e-4f), expected));
        EXPECT_EQ(Chain(), living);
    }
}

TEST_F(NodeDestroyerTest, EffectClonesDisappearOneSecondLater) {
    scene.destroyer->AddFX({1, 2, 3});
    scene.destroyer->AddLightningDie({0, 0, 0});
    ASSERT_EQ(Clones("BZ").size(), 1u);
    EXPECT_EQ(Clones("BZ")[0]->transform->Position(), (Engine::Vector3{1, 2, 3}));

    // The two runs lie around the one-second mark: after 0.95 seconds both effects are still
    // there, after 1.05 they are gone.
    driver.RunFor(0.95f);
    EXPECT_EQ(Clones("BZ").size(), 1u);
    EXPECT_EQ(Clones("LightningDie").size(), 1u);
    driver.RunFor(0.1f);
    EXPECT_TRUE(Clones("BZ").empty());
    EXPECT_TRUE(Clones("LightningDie").empty());
}

TEST_F(NodeDestroyerTest, AShotBallIsDestroyedWithABurst) {
    Engine::GameObject* shot = Make("Shot");
    shot->transform->SetPosition({2, 0, 1});

    NodeManager::DestroyShotBall(shot);

    ASSERT_EQ(Clones("BZ").size(), 1u);
    EXPECT_EQ(Clones("BZ")[0]->transform->Position(), (Engine::Vector3{2, 0, 1}));
    EXPECT_TRUE(shot->IsDestroyRequested());
}

TEST_F(NodeDestroyerTest, AMissingEffectIsReportedAndRemovalGoesOn) {
    // This replaces the burst effect with a path that cannot be loaded. The failure is logged
    // once, and the dead ball still has to leave the chain, just without a burst.
    scene.destroyer->LoadFX("Prefabs/FX/Missing");
    std::vector<NumberNode*> chain = ChainTesting::LayChainAt(world, {1, 1.5f});
    chain[0]->alive = false;

    scene.destroyer->DestroyDeadNodes();

    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "预设读取失败:Prefabs/FX/Missing"), 1);
    EXPECT_TRUE(Clones("BZ").empty());
    EXPECT_THAT(Chain(), ElementsAre(chain[1]));
}

// Clearing the chain takes another way than the removal: even the ball already marked dead goes
// without a burst. The reference to the inserted ball and the combo count are reset with it, so
// neither reaches into the next chain.
TEST_F(NodeDestroyerTest, ClearingTheChainDestroysEveryBallWithoutEffects) {
    std::vector<NumberNode*> chain = ChainTesting::LayChainAt(world, {1, 1.5f, 3});
    chain[1]->alive = false;
    NodeManager::newlyInsertedNode = chain[0];
    NodeManager::comboNum = 3;

    NodeManager::InitNode();

    EXPECT_EQ(NodeManager::GetNodes().Count(), 0);
    EXPECT_FALSE(NodeManager::newlyInsertedNode);
    EXPECT_EQ(NodeManager::comboNum, 0);
    for (NumberNode* node : chain)
        EXPECT_TRUE(node->gameObject->IsDestroyRequested());
    EXPECT_TRUE(Clones("BZ").empty());
}

} // namespace
