#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

using namespace Engine;

TEST(ColliderTest, WorldShapeFollowsPositionRotationAndScale) {
    World world;
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform->SetPosition({10, 0, 0});
    parent->transform->SetEulerAngles({0, 90, 0});
    parent->transform->SetLocalScale({2, 3, 4});
    GameObject* child = world.CreateGameObject("Child", parent->transform);
    auto* box = child->AddComponent<BoxCollider>();
    box->center = {0, 0, 1};
    box->size = {1, 1, 1};
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;

    const WorldShape boxShape = box->GetWorldShape();
    EXPECT_TRUE(Near(boxShape.center, {14, 0, 0})); // forward of a quarter turn about y is right
    EXPECT_TRUE(Near(boxShape.axes[2], Vector3::Right()));
    EXPECT_TRUE(Near(boxShape.halfExtents, {1, 1.5f, 2}));
    EXPECT_NEAR(sphere->GetWorldShape().radius, 2.0f, 1e-5f); // the largest scale
}

TEST(ColliderTest, OnlyLiveSceneCollidersTakePart) {
    World world;
    GameObject* original = world.CreateTemplate("Ball");
    original->AddComponent<SphereCollider>();
    PhysicsSystem& physics = world.System<PhysicsSystem>();
    EXPECT_EQ(physics.ColliderCount(), 0u);

    GameObject* first = world.Instantiate(*original);
    GameObject* second = world.Instantiate(*original);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_TRUE(first->GetComponent<SphereCollider>()->TakesPart());

    world.Destroy(first);
    EXPECT_FALSE(first->GetComponent<SphereCollider>()->TakesPart());
    HeadlessDriver(world).Step();
    EXPECT_EQ(physics.ColliderCount(), 1u);
    EXPECT_TRUE(second->GetComponent<SphereCollider>()->TakesPart());
}
