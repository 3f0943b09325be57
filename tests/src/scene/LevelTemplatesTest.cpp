/*
 * Registers the gutter and floor templates of the level layouts and compares them with the layout
 * data they are made from. The first test goes through the layouts by number, loading the layout
 * and its two templates side by side. The second clones a floor and casts rays at it as a tap
 * would, which ties the collider's size and height to the aiming. The last runs the registration
 * on a copy of the layout files with one of them spoilt, and checks that the damage stays with
 * that layout.
 */
#include "scene/LevelTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "cannon/CanonController.h"
#include "core/References.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "frame/AssetsFolder.h"
#include "levels/GutterLayouts.h"
#include "levels/LoadCellData.h"
#include "scene/PlayScene.h"
#include "support/GameTest.h"

namespace {

using Controllers::CanonController;
using Engine::Vector3;

class LevelTemplatesTest : public GameTesting::GameTest {};

TEST_F(LevelTemplatesTest, EachLayoutGivesAGutterOnItsPathAndAFloorOfItsSize) {
    RegisterLevelTemplates(world);
    const int floorLayer = Engine::Layers::NameToLayer(CanonController::kFloorLayer);
    // The layer is known both by name and by a fixed index, and the two must agree.
    EXPECT_EQ(floorLayer, CanonController::kFloorLayerIndex);

    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number) {
        SCOPED_TRACE("layout " + std::to_string(number));
        const GutterLayout layout = GutterLayouts::Load(number).layout;

        Engine::GameObject* gutter = world.resources.LoadTemplate(LoadCellData::GutterPath(number));
        ASSERT_NE(gutter, nullptr);
        EXPECT_EQ(gutter->tag, References::Tags::GUTTER);
        const auto* path = gutter->GetComponent<Engine::PathCreator>();
        ASSERT_NE(path, nullptr);
        ASSERT_TRUE(path->HasPath());
        // Exact equality is fair here, since the expected length is computed from the same layout
        // points by the engine's own path class.
        EXPECT_EQ(path->Path()->Length(), Engine::BezierPath(layout.path).Length());
        EXPECT_TRUE(Engine::Near(path->Path()->GetPointAtDistance(0), layout.path.front()));
        const Engine::Transform* track = gutter->transform->Find(LevelTemplates::kTrackName);
        ASSERT_NE(track, nullptr);
        const auto* line = track->gameObject->GetComponent<Engine::LineRenderer>();
        ASSERT_NE(line, nullptr);
        // With local positions the track moves along with a cloned gutter; world positions would
        // stay where the template was built.
        EXPECT_FALSE(line->useWorldSpace);
        // Only x and z are compared, so the line may be drawn at a height of its own.
        EXPECT_NEAR(line->Positions().back().x, layout.path.back().x, 1e-4f);
        EXPECT_NEAR(line->Positions().back().z, layout.path.back().z, 1e-4f);

        Engine::GameObject* floor = world.resources.LoadTemplate(LoadCellData::PlanePath(number));
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->name, CanonController::kFloorName);
        EXPECT_EQ(floor->layer, floorLayer);
        const auto* collider = floor->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->size.x, layout.floorWidth);
        EXPECT_EQ(collider->size.z, layout.floorDepth);
        // The top face of the box must lie at height 0, whatever its thickness: a box 0.2 high has
        // to be centred at -0.1.
        EXPECT_EQ(collider->center.y + collider->size.y / 2, 0.0f);
        const Engine::Transform* plane = floor->transform->Find(LevelTemplates::kPlaneName);
        ASSERT_NE(plane, nullptr);
        const auto* surface = plane->gameObject->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->mesh, "Plane");
        EXPECT_NE(surface->SharedMaterial(), nullptr);
        // The scale is the floor's size itself, which makes the picture cover the same area as the
        // collider only with a mesh one unit wide and deep.
        EXPECT_TRUE(Engine::Near(plane->LocalScale(), Vector3{layout.floorWidth, 1, layout.floorDepth}));
        // Plain ground under the picture reaches past the play camera's view (60° tall, 9:16).
        const Engine::Transform* surround = floor->transform->Find(LevelTemplates::kSurroundName);
        ASSERT_NE(surround, nullptr);
        const auto* ground = surround->gameObject->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->mesh, "Plane");
        // The lower render queue is drawn first, so the plain ground ends up beneath the picture.
        EXPECT_LT(ground->SharedMaterial()->renderQueue, surface->SharedMaterial()->renderQueue);
        // Half of the 60° view is 30°, so a camera at height h sees h * tan 30° to each side along
        // the depth. At a height of 10 that is about 5.77, and 9/16 of it, about 3.25, across the
        // width. The surround's scale is halved below to compare half extents with these.
        const float viewHalfDepth = PlayScene::kCameraHeight * std::tan(30 * Engine::Mathf::kDeg2Rad);
        EXPECT_GT(surround->LocalScale().z / 2, viewHalfDepth);
        EXPECT_GT(surround->LocalScale().x / 2, viewHalfDepth * 9 / 16);
    }
}

// The cannon aims where a tap's ray meets the floor: anywhere on a cloned floor, at its surface.
TEST_F(LevelTemplatesTest, ATapRayHitsAClonedFloorAtItsSurface) {
    RegisterLevelTemplates(world);
    world.Instantiate(*world.resources.LoadTemplate(LoadCellData::PlanePath(4)));
    Step();
    const GutterLayout layout = GutterLayouts::Load(4).layout;
    const uint32_t mask = Engine::Layers::GetMask({CanonController::kFloorLayer});

    // The middle of the floor and a point 0.05 inside one corner, so that a collider of the wrong
    // size or a shifted one is noticed.
    for (const Vector3 at :
         {Vector3{0, 0, 0}, Vector3{layout.floorWidth / 2 - 0.05f, 0, -layout.floorDepth / 2 + 0.05f}}) {
        Engine::RaycastHit hit;
        // The ray starts 10 above the floor and reaches 20 down, so the surface lies well within
        // its range.
        ASSERT_TRUE(Engine::Physics::Raycast({at + Vector3{0, 10, 0}, {0, -1, 0}}, hit, 20, mask));
        EXPECT_EQ(hit.collider->gameObject->name, CanonController::kFloorName);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    }
    Engine::RaycastHit beyond;
    // The floor ends at half its width from the middle, so a ray at the full width must pass
    // beside it.
    EXPECT_FALSE(Engine::Physics::Raycast({{layout.floorWidth, 10, 0}, {0, -1, 0}}, beyond, 20, mask));
}

// A broken layout file is named in one error; its layout is left out and the others stay.
TEST_F(LevelTemplatesTest, ABrokenLayoutFileIsReportedAndLeftOut) {
    const std::filesystem::path folder = dataFolder / "assets";
    std::filesystem::create_directories(folder / "Levels");
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number) {
        const std::string file = "Gutter" + std::to_string(number) + ".json";
        std::filesystem::copy_file(Frame::AssetsFolder() / "Levels" / file, folder / "Levels" / file);
    }
    // Replaces the copied third file with one whose path has a single point. The stream is a
    // temporary, so the file is written and closed by the end of this statement, before the
    // templates are registered.
    std::ofstream(folder / "Levels" / "Gutter3.json", std::ios::trunc)
        << R"({"path": [[0, 0, 0]], "canon": {}, "door": {}, "floor": {}})";
    Frame::SetAssetsFolder(folder);
    RegisterLevelTemplates(world);
    // The assets folder outlives the world of this test, so the default is restored before the
    // first ASSERT, which could leave the test early.
    Frame::SetAssetsFolder({});

    // Has to stop the test when it fails, because back() below needs at least one captured entry.
    ASSERT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 1);
    const std::string& error = Engine::Log::Captured().back().text;
    EXPECT_NE(error.find("Gutter3.json"), std::string::npos) << error;
    // The message must also name the key that is wrong, not just the file.
    EXPECT_NE(error.find("\"path\""), std::string::npos) << error;
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number) {
        EXPECT_EQ(world.resources.Contains(LoadCellData::GutterPath(number)), number != 3) << number;
        EXPECT_EQ(world.resources.Contains(LoadCellData::PlanePath(number)), number != 3) << number;
    }
}

} // namespace
