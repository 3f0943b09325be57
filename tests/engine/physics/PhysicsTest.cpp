/*
 * Casts rays through a small scene and checks which collider is reported, how far away, and with
 * what point and normal. The fixture rebuilds the scene before each test. One vertical ray runs
 * through the ball, the cannon and the floor in turn, so the name of the object hit shows which
 * filter was at work: layer mask, trigger handling, maximum distance, or a disabled collider or
 * object.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

using namespace Engine;

namespace {

// A floor, a cannon standing on it and a ball in front of the cannon, seen from a camera
// straight above.
struct RaycastTest : ::testing::Test {
    World world;
    GameObject* floor = nullptr;
    GameObject* cannon = nullptr;
    GameObject* ball = nullptr;
    uint32_t floorAndCannon = 0;
    // From y = 10 it reaches the ball near y = 3, the cannon's top at 2 after 8 units and the
    // floor's top at 0 after 10.
    const Ray down{{0, 10, 0}, Vector3::Down()};

    void SetUp() override {
        ASSERT_TRUE(Layers::Define(8, "FloorLayer"));
        ASSERT_TRUE(Layers::Define(9, "CanonLayer"));
        ASSERT_TRUE(Layers::Define(10, "NodeLayer"));
        floorAndCannon = Layers::GetMask({"FloorLayer", "CanonLayer"});
        floor = Box("Floor", "FloorLayer", {0, -0.5f, 0}, {20, 1, 20});
        cannon = Box("Canon", "CanonLayer", {0, 1, 0}, {2, 2, 2});
        ball = world.CreateGameObject("Ball");
        ball->layer = Layers::NameToLayer("NodeLayer");
        ball->transform->SetPosition({0, 3, 0});
        // Being a trigger as well as on its own layer, the ball can be left out in two ways: by
        // mask or by QueryTriggers::Ignore.
        ball->AddComponent<SphereCollider>()->isTrigger = true;
    }

    GameObject* Box(const std::string& name, const char* layer, Vector3 position, Vector3 size) {
        GameObject* object = world.CreateGameObject(name);
        object->layer = Layers::NameToLayer(layer);
        object->transform->SetPosition(position);
        object->AddComponent<BoxCollider>()->size = size;
        return object;
    }
    static std::string NameOf(const RaycastHit& hit) { return hit.collider->gameObject->name; }
};

TEST_F(RaycastTest, NearestHitOnTheMaskedLayersWins) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit, 20, floorAndCannon));
    EXPECT_EQ(NameOf(hit), "Canon");
    EXPECT_NEAR(hit.distance, 8, 1e-5f);
    EXPECT_TRUE(Near(hit.point, {0, 2, 0}));
    EXPECT_TRUE(Near(hit.normal, Vector3::Up()));

    ASSERT_TRUE(Physics::Raycast(down, hit, 20, Layers::GetMask({"FloorLayer"})));
    EXPECT_EQ(NameOf(hit), "Floor");
    ASSERT_TRUE(Physics::Raycast(down, hit)); // every layer, triggers included
    EXPECT_EQ(NameOf(hit), "Ball");
    ASSERT_TRUE(Physics::Raycast(down, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                                 QueryTriggers::Ignore));
    EXPECT_EQ(NameOf(hit), "Canon");
}

TEST_F(RaycastTest, MaximumDistanceAndDisabledCollidersLimitHits) {
    RaycastHit hit;
    // The cannon's top is 8 away and the floor 10, so 7.9 falls short of both.
    EXPECT_FALSE(Physics::Raycast(down, hit, 7.9f, floorAndCannon));
    cannon->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(down, hit, 20, floorAndCannon));
    EXPECT_EQ(NameOf(hit), "Floor");
    // The object goes inactive before its collider is enabled again, so this cast shows that an
    // inactive object alone hides an enabled collider.
    cannon->SetActive(false);
    cannon->GetComponent<BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(down, hit, 20, floorAndCannon));
    EXPECT_EQ(NameOf(hit), "Floor");
}

TEST_F(RaycastTest, AllHitsComeNearestFirst) {
    const auto hits = Physics::RaycastAll(down);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(NameOf(hits[0]), "Ball");
    EXPECT_EQ(NameOf(hits[1]), "Canon");
    EXPECT_EQ(NameOf(hits[2]), "Floor");
}

// A unit box turned 45 degrees about y is a diamond reaching to 0.707 along x and z.
TEST_F(RaycastTest, RayMeetsATurnedBoxOnItsSlantedFace) {
    // At height 20 it is clear of the fixture's objects. The cannon still lies under the vertical
    // ray below, whose limit of 10 ends it at y = 15.
    GameObject* turned = Box("Turned", "Default", {0, 20, 0}, {1, 1, 1});
    turned->transform->SetEulerAngles({0, 45, 0});
    const float r45 = std::sqrt(0.5f);
    RaycastHit hit;
    // Passes beside where an unturned box would end, but through the diamond.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 20, 0.6f}, Vector3::Right()), hit));
    EXPECT_EQ(NameOf(hit), "Turned");
    // The diamond's edge runs where |x| + |z| = 0.707, so at z = 0.6 the ray enters at x = -0.107,
    // 4.893 from its start.
    EXPECT_NEAR(hit.distance, 5 + 0.6f - r45, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {-r45, 0, r45}));
    // Through the corner of an unturned box, which the diamond has not got.
    EXPECT_FALSE(Physics::Raycast(Ray({0.45f, 25, 0.45f}, Vector3::Down()), hit, 10));
}

} // namespace
