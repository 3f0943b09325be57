/*
 * Checks a line renderer's point list, its conversion to world space, and its blending of width
 * and colour along the line. Each test works on one line in a fresh world and needs no frames to
 * run.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

struct LineRendererTest : ::testing::Test {
    World world;
    LineRenderer* line = world.CreateGameObject("Bolt")->AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, IndexOutsideThePointsIsLoggedAndIgnored) {
    line->SetPositionCount(2);
    // Clearing the log first makes the count of 3 cover just the two refused writes and the one
    // refused read below.
    Log::ClearCaptured();
    line->SetPosition(2, {1, 1, 1});
    line->SetPosition(-1, {1, 1, 1});
    EXPECT_EQ(line->GetPosition(5), Vector3::Zero());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "out of bounds"), 3);
    EXPECT_EQ(line->Positions(), (std::vector<Vector3>{Vector3::Zero(), Vector3::Zero()}));

    line->SetPosition(1, {0, 0.5f, 2});
    line->SetPositionCount(3); // keeps the points it had
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0.5f, 2));
    EXPECT_EQ(line->GetPosition(2), Vector3::Zero());
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectIntoWorldSpace) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}};
    line->SetPositions(points);
    line->transform->SetPosition({0, 2, 0});
    line->transform->SetEulerAngles({0, 90, 0});
    // In world space, the initial setting, the object's own position and rotation are ignored.
    EXPECT_EQ(line->WorldPositions(), points);

    line->useWorldSpace = false;
    const std::vector<Vector3> world = line->WorldPositions();
    EXPECT_TRUE(Near(world[0], {0, 2, 0}));
    // A yaw of 90 degrees turns +x into -z, so (1, 0, 0) becomes (0, 0, -1), and the object's
    // height lifts it to (0, 2, -1). Near allows for rounding in the rotation.
    EXPECT_TRUE(Near(world[1], {0, 2, -1}));
}

TEST_F(LineRendererTest, WidthAndColourBlendFromStartToEnd) {
    line->startWidth = 0.3f;
    line->endWidth = 0.1f;
    line->endColor = Color::Clear();
    EXPECT_FLOAT_EQ(line->WidthAt(0), 0.3f);
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.2f);
    EXPECT_EQ(line->ColorAt(1), Color::Clear());
    // The start colour is left at white, so halfway to clear each channel, alpha included, is 0.5.
    EXPECT_EQ(line->ColorAt(0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

} // namespace
} // namespace Engine
