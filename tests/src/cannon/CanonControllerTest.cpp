/*
 * Drives the cannon with scripted touches in a small scene and checks how it aims, shoots, swaps
 * its two waiting balls and draws new ones. A touch starts as a world point, is projected through
 * the camera to the screen, and reaches the cannon through the input system when frames are
 * stepped. What happens next depends on the global game state, so tests that loop over cases reset
 * that state first. The values of the chain's balls decide what a draw gives, and the tests change
 * them between draws to tell an old ball from a new one.
 */
#include "cannon/CanonController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "core/GameStateManager.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "frame/SoundManager.h"
#include "scene/BallTemplate.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

namespace {

using Controllers::CanonController;
using Engine::Vector3;
using Nodes::NodeManager;
using Nodes::NodeState;
using Nodes::NumberNode;
using States::Game::GameState;
using States::Game::GameStateManager;

constexpr Vector3 kCanonPosition{1, 0, -1};

// A camera looking straight down at a floor, the cannon on it with its two waiting balls, and a
// chain whose values the waiting balls are drawn from.
class CanonControllerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        input = std::make_shared<Engine::ScriptedInput>();
        // The input system reads from this scripted source, so the tests decide which fingers are
        // down in a frame.
        world.System<Engine::InputSystem>().SetSource(input);
        // Comes before the NameToLayer calls below, which look up the cannon's and the floor's
        // layers by name.
        CanonController::DefineLayers();

        Engine::GameObject* eye = Make("Main Camera");
        eye->tag = std::string(Engine::Camera::kMainCameraTag);
        // Pitched down by 90 degrees from a height of 15, so points on the floor map plainly to
        // points on the screen.
        eye->transform->SetPosition({0, 15, 0});
        eye->transform->SetEulerAngles({90, 0, 0});
        camera = eye->AddComponent<Engine::Camera>();

        Engine::GameObject* floor = Make(std::string(CanonController::kFloorName));
        floor->layer = Engine::Layers::NameToLayer(CanonController::kFloorLayer);
        // The box is 0.1 thick and centred at -0.05, which puts its top face at y = 0, the height
        // the aiming test expects for a touched point.
        floor->transform->SetPosition({0, -0.05f, 0});
        floor->AddComponent<Engine::BoxCollider>()->size = {20, 0.1f, 20};

        gutter =
            ChainTesting::MakeGutter(world, ChainTesting::StraightLine({-4, 0, -6}, {4, 0, -6}))->gameObject;
        chain = ChainTesting::LayChainOf(world, {2});

        door = Make("Door", Make("BG"));
        // The door starts out turned, so the layout test can tell that placing it clears the
        // rotation.
        door->transform->SetEulerAngles({0, 45, 0});

        canonObject = Make("Canon");
        canonObject->layer = Engine::Layers::NameToLayer(CanonController::kCanonLayer);
        canonObject->transform->SetPosition(kCanonPosition);
        canonObject->AddComponent<Engine::BoxCollider>();
        canon = canonObject->AddComponent<CanonController>();
        canon->frogCanon = Make("FrogCanon", canonObject);
        canon->nodeTemplate = BuildBallTemplate(world);
        canon->GetParentTransform();

        // Preview 2, next 4; later draws give 16.
        canon->InitPreviewBall();
        SetChainValue(4);
        canon->InitNextBall(true);
        SetChainValue(16);
    }

    // With the same value on all the balls, a draw from the chain has one possible outcome.
    void SetChainValue(int value) {
        for (NumberNode* ball : chain)
            ball->SetValue(value);
    }

    // Projects the world point to the screen so that tests can speak in scene positions, then runs
    // the given number of frames for the cannon to see the tap.
    void TapAt(Vector3 point, int frames = 1) {
        const Vector3 screen = camera->WorldToScreenPoint(point);
        input->Tap(screen.x, screen.y);
        Step(frames);
    }
    // The offset is relative to the cannon, so its direction is also the direction the cannon
    // should face.
    void TapFloor(Vector3 offset, int frames = 1) { TapAt(kCanonPosition + offset, frames); }
    // A point just above the cannon's own position, so the touch lands on the cannon and not on
    // the floor.
    void TapCanon() { TapAt(kCanonPosition + Vector3{0, 0.5f, 0}); }

    // Gives null both when there is no child of that name and when the child carries no
    // NumberNode.
    NumberNode* Waiting(std::string_view name) const {
        Engine::Transform* ball = canonObject->transform->Find(name);
        return ball ? ball->gameObject->GetComponent<NumberNode>() : nullptr;
    }
    int CountWaiting(std::string_view name) const {
        int count = 0;
        // A ball whose destruction has been requested can still be among the children, so it is
        // left out of the count.
        for (Engine::Transform* child : canonObject->transform->Children())
            count += child->gameObject->name == name && !child->gameObject->IsDestroyRequested();
        return count;
    }

    // A waiting ball is a ball of its own role with the value the cannon thinks it has.
    void ExpectWaitingBall(std::string_view name, int value, int cannonValue, float scale) const {
        SCOPED_TRACE(std::string(name));
        // An ASSERT in a helper returns from the helper alone; the calling test carries on with
        // its next line.
        ASSERT_EQ(CountWaiting(name), 1);
        const NumberNode* ball = Waiting(name);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->state, NodeState::PREVIEW);
        EXPECT_EQ(ball->value, value);
        EXPECT_EQ(cannonValue, value);
        EXPECT_TRUE(Engine::Near(ball->transform->LocalScale(), Vector3::One() * scale));
    }
    void ExpectWaitingBalls(int preview, int next) const {
        ExpectWaitingBall(CanonController::kPreviewBallName, preview, canon->previewValue,
                          CanonController::kPreviewScale);
        ExpectWaitingBall(CanonController::kNextBallName, next, canon->nextValue,
                          CanonController::kNextScale);
    }

    std::shared_ptr<Engine::ScriptedInput> input;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* gutter = nullptr;
    Engine::GameObject* door = nullptr;
    std::vector<NumberNode*> chain;
    Engine::GameObject* canonObject = nullptr;
    CanonController* canon = nullptr;
};

// Checks the state that SetUp leaves, which the other tests build on.
TEST_F(CanonControllerTest, ALevelStartFillsBothWaitingBallsFromTheChain) {
    ExpectWaitingBalls(2, 4);
    EXPECT_TRUE(Engine::Near(Waiting("PreviewBall")->transform->LocalPosition(), canon->previewTransform));
    EXPECT_TRUE(Engine::Near(Waiting("NextBall")->transform->LocalPosition(), canon->nextTransform));
    EXPECT_EQ(CanonController::Instence(), canon);
    EXPECT_EQ(canonObject->tag, "Canon");
}

TEST_F(CanonControllerTest, AFloorTapTurnsTheCannonTowardsItWithoutShootingOutsidePreInsertion) {
    struct Case {
        Vector3 offset;
        float yaw;
    };
    // Yaw is measured from +z towards +x. For the last case atan2(-3, 1) is -71.57 degrees, which
    // is 288.43 after adding 360; for (-2, -2) it is -135, or 225.
    const std::vector<Case> cases = {
        {{0, 0, 3}, 0}, {{3, 0, 0}, 90}, {{-2, 0, -2}, 225}, {{-3, 0, 1}, 288.43f}};
    // In this state the cannon accepts touches but does not shoot, so turning can be seen on its
    // own.
    GameStateManager::SwitchToDispersing();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.yaw);
        TapFloor(each.offset, 2);
        // For the offset (3, 0, 0) the touched point is (4, 0, -1).
        const Vector3 target = kCanonPosition + each.offset;
        EXPECT_TRUE(Engine::Near(canon->mouseWorldPos, {target.x, 0, target.z}, 1e-3f));
        EXPECT_TRUE(Engine::Near(canon->transform->Forward(), each.offset.Normalized(), 1e-3f));
        // Checks the same direction against the hand-written yaw, so the expected result does not
        // rest on the offset alone.
        EXPECT_TRUE(Engine::Near(canon->transform->Forward(),
                                 Engine::Quaternion::Euler(0, each.yaw, 0) * Vector3::Forward(), 1e-3f));
    }
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::DISPERSING);
    ExpectWaitingBalls(2, 4);
    // A shot would have requested the fire sound.
    EXPECT_TRUE(Frame::SoundManager::Instance()->playOnceRequests.empty());
}

TEST_F(CanonControllerTest, ATapOnTheCannonSwapsTheWaitingBalls) {
    for (GameState state : {GameState::PREINSERTION, GameState::DISPERSING, GameState::MOVEBACK}) {
        SCOPED_TRACE(static_cast<int>(state));
        // Init and Unpause bring back the starting state, from which the loop enters the one under
        // test.
        GameStateManager::Init();
        GameStateManager::Unpause();
        if (state == GameState::DISPERSING) GameStateManager::SwitchToDispersing();
        if (state == GameState::MOVEBACK) GameStateManager::SwitchToMoveBack();
        const NumberNode* preview = Waiting("PreviewBall");
        const NumberNode* next = Waiting("NextBall");
        // Read afresh in each round, because the previous round's swap stays: the pair goes from
        // 2, 4 to 4, 2 and back.
        const int previewValue = canon->previewValue;
        const int nextValue = canon->nextValue;

        TapCanon();
        // Six frames are enough for both balls to finish sliding into their new places.
        Step(6);

        // The same two objects trade roles; neither is destroyed and made again.
        EXPECT_EQ(Waiting("PreviewBall"), next);
        EXPECT_EQ(Waiting("NextBall"), preview);
        ExpectWaitingBalls(nextValue, previewValue);
        EXPECT_TRUE(Engine::Near(next->transform->LocalPosition(), canon->previewTransform));
        EXPECT_TRUE(Engine::Near(preview->transform->LocalPosition(), canon->nextTransform));
        EXPECT_EQ(GameStateManager::GetGameState(), state);
    }
}

TEST_F(CanonControllerTest, AShotInPreInsertionFiresThePreviewBallAndDrawsANewNextBall) {
    NodeManager::flySpeed = 6;
    const NumberNode* preview = Waiting("PreviewBall");
    const NumberNode* next = Waiting("NextBall");

    TapFloor({0, 0, 3});

    EXPECT_EQ(GameStateManager::GetGameState(), GameState::SHOOTING);
    // The projectile is the preview ball itself, not a copy of it.
    ASSERT_EQ(canon->newNode.Get(), preview);
    const NumberNode* shot = canon->newNode.Get();
    EXPECT_EQ(shot->state, NodeState::PROJECTILE);
    EXPECT_EQ(shot->value, 2);
    EXPECT_EQ(shot->gameObject->name, "NumberNodeClone");
    // The shot ball moves from the cannon to the gutter object and is renamed, so lookups of
    // waiting balls no longer find it.
    EXPECT_EQ(shot->transform->Parent(), gutter->transform);
    EXPECT_TRUE(Engine::Near(shot->nodeMotor->direction, {0, 0, 1}));
    EXPECT_EQ(shot->nodeMotor->speed, 6);
    const auto& sounds = Frame::SoundManager::Instance()->playOnceRequests;
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "Fire");

    // The next ball moves up at once; the new next ball comes a moment later.
    EXPECT_EQ(Waiting("PreviewBall"), next);
    ExpectWaitingBall("PreviewBall", 4, canon->previewValue, CanonController::kPreviewScale);
    EXPECT_EQ(CountWaiting("NextBall"), 0);

    const Vector3 from = shot->transform->Position();
    Step(6);
    // At speed 6 for six frames of 1/60 second the ball covers 6 * 6 / 60 = 0.6 units along z.
    EXPECT_TRUE(Engine::Near(shot->transform->Position() - from, {0, 0, 6 * 6 / 60.0f}, 1e-3f));
    EXPECT_TRUE(Engine::Near(next->transform->LocalPosition(), canon->previewTransform));

    // Long enough for the delayed next ball to appear. It is 16 because the chain was set to 16
    // after the first two draws.
    driver.RunFor(0.2f);
    ExpectWaitingBalls(4, 16);
    EXPECT_TRUE(Engine::Near(Waiting("NextBall")->transform->LocalPosition(), canon->nextTransform));
}

TEST_F(CanonControllerTest, AShotWhileTheSwappedBallStillSlidesFliesFromWhereItIs) {
    TapCanon();
    TapFloor({0, 0, 3}, 2); // down a frame after the first tap ends: the slide still runs
    ASSERT_EQ(GameStateManager::GetGameState(), GameState::SHOOTING);
    const NumberNode* shot = canon->newNode.Get();
    ASSERT_NE(shot, nullptr);
    // The tap on the cannon had already traded 2 for 4, so the ball that flies is the former next
    // ball.
    EXPECT_EQ(shot->value, 4);
    const Vector3 from = shot->transform->Position();
    Step(6);
    // Straight ahead of the cannon, as the waiting balls sit.
    EXPECT_NEAR(shot->transform->Position().x, kCanonPosition.x, 1e-3f);
    EXPECT_GT(shot->transform->Position().z, from.z);
}

// Right after a shot there is no next ball for a moment: a swap or a second shot then still
// leaves a preview ball with a value drawn from the chain.
TEST_F(CanonControllerTest, ASwapOrAShotRightAfterAShotKeepsProperWaitingBalls) {
    for (const bool secondShot : {false, true}) {
        SCOPED_TRACE(secondShot ? "shot" : "swap");
        GameStateManager::Init();
        GameStateManager::Unpause();
        // Both balls are drawn again, and the chain holds 16 at the start of either pass, so each
        // pass begins with a pair of 16s.
        canon->InitPreviewBall();
        canon->InitNextBall(true);
        driver.RunFor(0.5f);

        // Three frames let the shot happen but end before the new next ball arrives, which is the
        // gap this test is about.
        TapFloor({0, 0, 3}, 3);
        // From here on a freshly drawn ball shows 32, while one left from before the shot shows
        // 16.
        SetChainValue(32);
        if (secondShot) {
            GameStateManager::SwitchToPreInsertion(); // the first shot missed
            TapFloor({1, 0, 3});
            EXPECT_EQ(GameStateManager::GetGameState(), GameState::SHOOTING);
            // The first shot moved the other 16 up to the preview place, and the second shot fires
            // that one.
            EXPECT_EQ(canon->newNode->value, 16);
        } else {
            TapCanon();
        }
        // The value 32 shows that this preview ball was drawn just now, without waiting for the
        // delayed next ball.
        ExpectWaitingBall("PreviewBall", 32, canon->previewValue, CanonController::kPreviewScale);

        driver.RunFor(0.5f);
        ExpectWaitingBalls(32, 32);
        // Puts the chain back for the following pass.
        SetChainValue(16);
    }
}

TEST_F(CanonControllerTest, TakesTouchesInEveryStateButTheGuardedOnes) {
    const std::vector<GameState> refused = {GameState::EAT,     GameState::COMBINE, GameState::CHECKPOINT,
                                            GameState::PAUSED,  GameState::Prop,    GameState::WON,
                                            GameState::GAMEOVER};
    // Walks the numeric values from 0 up to GAMEOVER, so a state added in between is tested as
    // well and is expected to take touches unless it is listed as refused.
    for (int value = 0; value <= static_cast<int>(GameState::GAMEOVER); ++value) {
        const auto state = static_cast<GameState>(value);
        const bool expected = std::find(refused.begin(), refused.end(), state) == refused.end();
        EXPECT_EQ(CanonController::TakesTouches(state), expected) << value;
    }
}

TEST_F(CanonControllerTest, TapsAreIgnoredWhileEatingCombiningPropPausedOrInTheSettings) {
    struct Case {
        const char* name;
        void (*enter)();
    };
    const std::vector<Case> cases = {
        {"eat", GameStateManager::SwitchToEat},
        {"combine", GameStateManager::SwitchToCombine},
        {"prop", GameStateManager::SwitchToProp},
        {"paused", GameStateManager::Pause},
        {"settings", [] { NodeManager::isSetting = true; }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GameStateManager::Init();
        GameStateManager::Unpause();
        // The settings flag is separate from the game state, so Init does not stand in for
        // clearing it here.
        NodeManager::isSetting = false;
        each.enter();
        // Read after entering the case, since opening the settings leaves the game state as it
        // was.
        const GameState state = GameStateManager::GetGameState();

        // If it were accepted, this tap would turn the cannon by 90 degrees, and the one after it
        // would swap the balls to 4, 2.
        TapFloor({3, 0, 0}, 2);
        TapCanon();
        Step(6);

        EXPECT_TRUE(Engine::Near(canon->transform->Forward(), Vector3::Forward()));
        // Still zero, so the ignored tap was not even recorded as a target point.
        EXPECT_TRUE(Engine::Near(canon->mouseWorldPos, Vector3::Zero()));
        ExpectWaitingBalls(2, 4);
        EXPECT_EQ(GameStateManager::GetGameState(), state);
    }
}

TEST_F(CanonControllerTest, OnlyOneFreshTouchAims) {
    const Vector3 onCanon = camera->WorldToScreenPoint(kCanonPosition + Vector3{0, 0.5f, 0});
    input->Press(onCanon.x, onCanon.y, 0);
    input->Press(onCanon.x, onCanon.y, 1);
    Step(3);
    ExpectWaitingBalls(2, 4); // two fingers: nothing
    input->Release(0);
    input->Release(1);
    // Both fingers are up for two frames, so the press that follows counts as a new touch.
    Step(2);

    input->Press(onCanon.x, onCanon.y);
    Step(10); // a held finger swaps once
    // One swap in each of the ten frames would end on 2, 4 again, so 4, 2 shows that the held
    // finger did not go on swapping.
    ExpectWaitingBalls(4, 2);
}

TEST_F(CanonControllerTest, EachLayoutPlacesTheCannonAndTheUnrotatedDoor) {
    ASSERT_EQ(canon->door.Get(), door);
    canon->SetCanon(5);
    EXPECT_TRUE(Engine::Near(canon->transform->LocalPosition(), {-0.19f, 0, 0.27f}));
    EXPECT_NEAR(canon->transform->EulerAngles().y, 300, 1e-3f);
    // The door is placed in world space, while the cannon's position is checked relative to its
    // parent.
    EXPECT_TRUE(Engine::Near(door->transform->Position(), {-1.36f, 0, 2.61f}));
    // The 45 degree turn given in SetUp is gone.
    EXPECT_TRUE(Engine::Near(door->transform->Forward(), Vector3::Forward()));

    canon->SetCanon(6); // there is no seventh layout: nothing moves
    EXPECT_TRUE(Engine::Near(canon->transform->LocalPosition(), {-0.19f, 0, 0.27f}));
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 1);
}

TEST_F(CanonControllerTest, ACannonWithoutADoorSaysSoAndStillPlacesItself) {
    world.Destroy(door);
    // The destruction takes effect during this step; after it, a search for the door finds
    // nothing.
    Step();
    auto* second = Make("Canon2")->AddComponent<CanonController>();
    // Counted right after AddComponent with no step in between, so the cannon looks for its door
    // while it is being added.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "Canot find door"), 1);
    EXPECT_EQ(CanonController::Instence(), canon); // the first cannon stays the one
    second->SetCanon(0);
    EXPECT_TRUE(Engine::Near(second->transform->LocalPosition(), {0.24f, 0, -0.3f}));
}

TEST_F(CanonControllerTest, TheEndOfALevelRightAfterAShotLeavesNoWaitingBall) {
    TapFloor({0, 0, 3}, 2);
    // The shot two frames ago still has a next ball on its way, and this call must stop that one
    // as well as remove the preview ball.
    canon->SetDieEmitter();
    // Waits well past the moment when the delayed ball would have appeared.
    driver.RunFor(0.5f);
    EXPECT_FALSE(canon->frogCanon->ActiveSelf());
    EXPECT_EQ(CountWaiting("PreviewBall"), 0);
    EXPECT_EQ(CountWaiting("NextBall"), 0);

    // The cannon can be used again after the end of a level: the frog shows and both draws give
    // the chain's current 16.
    canon->SetNormalEmitter();
    canon->InitPreviewBall();
    canon->InitNextBall(true);
    EXPECT_TRUE(canon->frogCanon->ActiveSelf());
    ExpectWaitingBalls(16, 16);
}

} // namespace
