/*
 * Builds the whole play scene and plays its first moments through scripted taps. The fixture
 * connects the scripted input, builds the scene and keeps the returned objects; tests then name
 * points in the world, which the main camera turns into screen positions for the input. The first
 * tests check that objects can be found by name, tag and instance, and that the camera and the
 * physics layers let a tap reach them. The later ones follow the game state from the paused start
 * through the first tap to a missed shot.
 */
#include "scene/PlayScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "core/References.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "levels/LoadCellData.h"
#include "support/GameTest.h"
#include "ui/CanvasManager.h"

namespace {

using Controllers::CanonController;
using Engine::GameObject;
using Engine::Vector3;
using States::Game::GameState;
using States::Game::GameStateManager;

class PlaySceneTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world.System<Engine::InputSystem>().SetSource(input);
        scene = PlayScene::Build(world);
    }

    // Takes a point in the world, not on the screen. Two frames run before it returns, so callers
    // can read the resulting game state straight away.
    void Tap(Vector3 point) {
        const Vector3 screen = scene.mainCamera->WorldToScreenPoint(point);
        input->Tap(screen.x, screen.y);
        Step(2);
    }

    // The first collider a tap at `point` on the floor's surface meets, cast as the cannon does.
    const Engine::Collider* TappedAt(Vector3 point) const {
        Engine::RaycastHit hit;
        // Goes from the world to the screen and back to a ray, so both of the camera's conversions
        // take part in the check.
        const Engine::Ray ray =
            scene.mainCamera->ScreenPointToRay(scene.mainCamera->WorldToScreenPoint(point));
        // The mask limits the hit to the floor and the cannon; anything on another layer is passed
        // through. The ray's length is the cannon's own aiming distance, so a camera placed too
        // far away shows up as null.
        if (!Engine::Physics::Raycast(
                ray, hit, CanonController::kAimDistance,
                Engine::Layers::GetMask({CanonController::kFloorLayer, CanonController::kCanonLayer})))
            return nullptr;
        return hit.collider;
    }

    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    PlayScene::Objects scene;
};

TEST_F(PlaySceneTest, HoldsEveryObjectTheGameLooksFor) {
    GameObject* canvas = world.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->transform->Find("UICamera"), nullptr);
    EXPECT_NE(world.Find("BG/Door"), nullptr);
    for (std::string_view tag :
         {References::Tags::GUTTER, References::Tags::NODE_DESTROYER, References::Tags::CANON})
        EXPECT_NE(world.FindWithTag(tag), nullptr) << tag;
    EXPECT_EQ(Engine::Camera::Main(), scene.mainCamera);
    EXPECT_EQ(CanonController::Instence(), scene.canon);
    EXPECT_EQ(LoadCellData::Instance(), scene.loader);
    EXPECT_EQ(CanvasManager::Instance(), scene.canvas);
    // Stops the test here on null, as the next line reads through the pointer.
    ASSERT_NE(scene.loader->cellData, nullptr);
    EXPECT_FALSE(scene.loader->cellData->m_Items.empty());
}

TEST_F(PlaySceneTest, TheCameraSeesTheFloorAndTheCannonWithinReach) {
    // The level starts with the first frame, so the floor is looked up only after a step.
    Step();
    // The floor's corners and the cannon, as a tap reaches them.
    const Engine::BoxCollider* floor =
        world.Find("Floor") ? world.Find("Floor")->GetComponent<Engine::BoxCollider>() : nullptr;
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->gameObject->layer, Engine::Layers::NameToLayer(CanonController::kFloorLayer));
    // Keeps the points 0.05 inside the edges, where rounding in the camera's conversions cannot
    // push them off the floor: a floor 10 wide gives x = 4.95.
    const float x = floor->size.x / 2 - 0.05f, z = floor->size.z / 2 - 0.05f;
    for (Vector3 corner : {Vector3{x, 0, z}, Vector3{-x, 0, z}, Vector3{x, 0, -z}, Vector3{-x, 0, -z}}) {
        const Vector3 screen = scene.mainCamera->WorldToScreenPoint(corner);
        EXPECT_GE(screen.x, 0);
        EXPECT_LE(screen.x, Engine::Screen::Width());
        EXPECT_GE(screen.y, 0);
        EXPECT_LE(screen.y, Engine::Screen::Height());
        // Expects the floor's own collider, which also shows that the cannon does not cover the
        // corners.
        EXPECT_EQ(TappedAt(corner), floor) << corner;
    }
    const Engine::Collider* canon = TappedAt(scene.canon->transform->Position());
    ASSERT_NE(canon, nullptr);
    // The ray could hit the floor as well, so this shows that the cannon's collider is met first.
    EXPECT_EQ(canon->gameObject, scene.canon->gameObject);
    EXPECT_EQ(canon->gameObject->layer, Engine::Layers::NameToLayer(CanonController::kCanonLayer));
}

TEST_F(PlaySceneTest, TheLevelStartsAtTheFirstFrameAndTheFirstTapResumesIt) {
    Step();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    EXPECT_EQ(Nodes::NodeManager::GetNodes().Count(), 1);
    EXPECT_NE(scene.canon->transform->Find(CanonController::kPreviewBallName), nullptr);
    EXPECT_NE(scene.canon->transform->Find(CanonController::kNextBallName), nullptr);

    // The tap lands beside the cannon, yet the state becomes PREINSERTION and not SHOOTING: the
    // first tap resumes the game without firing.
    Tap(scene.canon->transform->Position() + Vector3{2, 0, 0});
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
}

TEST_F(PlaySceneTest, AShotThatMissesLeavesTheBoundsAndTheCannonMayShootAgain) {
    Step();
    Tap(Vector3{0, 0, 0}); // dismisses the start panel
    // Straight away from the chain's first ball, which lies on the gutter.
    const Vector3 canon = scene.canon->transform->Position();
    const Vector3 ball = Nodes::NodeManager::GetNodes().First()->Value()->transform->Position();
    Vector3 away = canon - ball;
    // Drops the height difference so that the direction runs level and the tapped point stays at
    // the cannon's height.
    away.y = 0;
    // Normalizing puts the tap 1.2 units from the cannon however far the ball is. With the cannon
    // at the origin and the ball at (3, 0, 4), the direction is (-0.6, 0, -0.8) and the tap lands
    // at (-0.72, 0, -0.96).
    Tap(canon + away.Normalized() * 1.2f);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::SHOOTING);
    // Waiting ends at the limit of 5 even if the shot never leaves; the next check then fails
    // because the state is still SHOOTING.
    driver.RunUntil([] { return GameStateManager::GetGameState() != GameState::SHOOTING; }, 5);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    EXPECT_EQ(scene.canon->newNode.Get(), nullptr) << "the missed ball is gone";
}

} // namespace
