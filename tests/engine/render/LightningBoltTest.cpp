/*
 * Runs a lightning bolt between two scene objects and inspects the points it leaves in the line
 * renderer on its own object. Each test moves or destroys the objects, ticks the world so that the
 * bolt updates, then reads the points back. The checks cover the shape across the camera's view,
 * the time a shape is kept, and the ends.
 */
#include "engine/render/LightningBolt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A bolt from (0, 0, 0) to (4, 0, 0), seen by a camera looking straight down.
struct LightningBoltTest : ::testing::Test {
    LightningBoltTest() {
        // Seeding the cosmetic random numbers makes the shapes repeat from run to run.
        Random::Cosmetic().SetSeed(7);
        view->transform->SetEulerAngles({90, 0, 0});
        end->transform->SetPosition({4, 0, 0});
        bolt->camera = view;
        bolt->startObject = start;
        bolt->endObject = end;
        bolt->flickerInterval = 0.1f;
    }

    std::vector<Vector3> Points() const {
        return bolt->gameObject->GetComponent<LineRenderer>()->Positions();
    }

    // The world must stay declared first: members are initialised in order of declaration, and
    // those below are created in it before the constructor body runs.
    World world;
    Camera* view = world.CreateGameObject("View")->AddComponent<Camera>();
    GameObject* start = world.CreateGameObject("Start");
    GameObject* end = world.CreateGameObject("End");
    LightningBolt* bolt = world.CreateGameObject("Bolt")->AddComponent<LightningBolt>();
};

TEST_F(LightningBoltTest, JagsLieAcrossTheBoltAsTheCameraSeesIt) {
    world.Tick(kFrame);
    const std::vector<Vector3> points = Points();
    ASSERT_EQ(points.size(), static_cast<size_t>(bolt->segments) + 1);
    EXPECT_EQ(points.front(), Vector3(0, 0, 0));
    EXPECT_EQ(points.back(), Vector3(4, 0, 0));

    bool jagged = false;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        // Inner points are spread evenly along x: with 8 segments, point 2 would be at x = 1. Only
        // the sideways offset is random, bounded by the length 4 times chaosFactor.
        const float along = 4.0f * static_cast<float>(i) / static_cast<float>(bolt->segments);
        EXPECT_NEAR(points[i].x, along, 1e-4f);
        EXPECT_NEAR(points[i].y, 0, 1e-5f) << "the camera looks down y: a jag along it would not show";
        EXPECT_LE(std::abs(points[i].z), 4.0f * bolt->chaosFactor + 1e-5f);
        jagged = jagged || std::abs(points[i].z) > 1e-3f;
    }
    EXPECT_TRUE(jagged);
}

TEST_F(LightningBoltTest, KeepsItsShapeUntilTheFlickerIntervalThenTakesANewOne) {
    world.Tick(kFrame);
    const std::vector<Vector3> first = Points();
    world.Tick(kFrame);
    EXPECT_EQ(Points(), first);

    // Six more frames make about 0.13 s in all, past the interval of 0.1 s.
    for (int i = 0; i < 6; ++i)
        world.Tick(kFrame);
    EXPECT_NE(Points(), first);
}

TEST_F(LightningBoltTest, EndsFollowTheirObjectsAndStayWhereAVanishedOneWasLastSeen) {
    world.Tick(kFrame);
    end->transform->SetPosition({2, 0, 1});
    world.Tick(kFrame);
    EXPECT_EQ(Points().back(), Vector3(2, 0, 1));

    // After this "end" must not be used again; the bolt has to keep (2, 0, 1) itself while its
    // other end still follows "start".
    world.Destroy(end);
    world.Tick(kFrame);
    start->transform->SetPosition({0, 0, -1});
    world.Tick(kFrame);
    EXPECT_EQ(Points().front(), Vector3(0, 0, -1));
    EXPECT_EQ(Points().back(), Vector3(2, 0, 1));
}

TEST_F(LightningBoltTest, BoltSeenEndOnStillJagsAcrossTheView) {
    // The bolt now runs along the view direction, where the cross product of the two is zero. The
    // checks for unit length and a right angle to the view show that a usable direction is still
    // found.
    end->transform->SetPosition({0, -4, 0});
    world.Tick(kFrame);
    const Vector3 jag = bolt->JagDirection();
    EXPECT_NEAR(jag.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(jag, view->transform->Forward()), 0.0f, 1e-5f);
}

} // namespace
} // namespace Engine
