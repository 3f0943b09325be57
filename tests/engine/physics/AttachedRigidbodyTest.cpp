#include <gtest/gtest.h>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace {

class Marker : public Behaviour<Marker> {};

// The collider remembers the body on its own object; every change to that object's
// components, or to the bodies above it, must still show.
TEST(AttachedRigidbodyTest, FollowsChangesToTheComponentsAndTheHierarchy) {
    World world;
    HeadlessDriver driver(world);
    GameObject* parent = world.CreateGameObject("Parent");
    auto* parentBody = parent->AddComponent<Rigidbody>();
    GameObject* ball = world.CreateGameObject("Ball", parent->transform);
    auto* collider = ball->AddComponent<BoxCollider>();
    EXPECT_EQ(collider->AttachedRigidbody(), parentBody) << "the nearest body above";

    auto* own = ball->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->AttachedRigidbody(), own) << "a body added to the collider's object";

    // One component goes and another comes: the list keeps its length.
    ball->AddComponent<Marker>();
    EXPECT_EQ(collider->AttachedRigidbody(), own);
    world.Destroy(own);
    driver.Step();
    ball->AddComponent<Marker>();
    EXPECT_EQ(collider->AttachedRigidbody(), parentBody) << "the collider's own body is gone";

    auto* replacement = ball->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->AttachedRigidbody(), replacement);
    world.Destroy(replacement);
    driver.Step();
    ball->transform->SetParent(nullptr);
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr) << "no body on the object or above it";

    GameObject* copy = world.Instantiate(*ball, parent->transform);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->AttachedRigidbody(), parentBody)
        << "a clone looks for itself";
}

} // namespace
