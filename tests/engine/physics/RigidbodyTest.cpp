/*
 * Steps a world holding one body by 0.1 s at a time and checks the velocity and position that come
 * out. The fixture turns gravity off, so a body moves only by what its test sets.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

using namespace Engine;

namespace {

struct RigidbodyTest : ::testing::Test {
    World world;
    // Declared after world, which it needs when it is built.
    HeadlessDriver driver{world, 0.1f};
    Rigidbody* body = nullptr;

    void SetUp() override {
        body = world.CreateGameObject("Body")->AddComponent<Rigidbody>();
        body->useGravity = false;
    }
};

TEST_F(RigidbodyTest, GravityAcceleratesThenMoves) {
    body->useGravity = true;
    world.System<PhysicsSystem>().gravity = {0, -10, 0};
    driver.Step(2);
    // Velocity changes before position: 0.1 * 1 + 0.1 * 2 = 0.3. Moving first would give 0.1.
    EXPECT_TRUE(Near(body->velocity, {0, -2, 0}));
    EXPECT_TRUE(Near(body->transform->Position(), {0, -0.3f, 0})); // 0.1 then 0.2
}

// Force gives 10 / 2 * 0.1 = 0.5, Impulse 10 / 2 = 5, and VelocityChange the full 10.
TEST_F(RigidbodyTest, ForceModesScaleByMassAndTime) {
    struct Case {
        ForceMode mode;
        float expectedSpeed; // a push of 10 on a body of mass 2, over a step of 0.1 s
    };
    for (const Case& c : {Case{ForceMode::Force, 0.5f}, Case{ForceMode::Impulse, 5.0f},
                          Case{ForceMode::VelocityChange, 10.0f}}) {
        body->velocity = Vector3::Zero();
        body->mass = 2;
        body->AddForce({10, 0, 0}, c.mode);
        driver.Step();
        EXPECT_NEAR(body->velocity.x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    }
    driver.Step(); // a force lasts one step only
    EXPECT_NEAR(body->velocity.x, 10.0f, 1e-5f);
}

// Velocity is scaled by 1 - drag * step: 4 * (1 - 0.5) = 2.
TEST_F(RigidbodyTest, DragSlowsDown) {
    body->velocity = {4, 0, 0};
    body->drag = 5;
    driver.Step();
    EXPECT_NEAR(body->velocity.x, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicAndDisabledBodiesStayPut) {
    body->velocity = {1, 0, 0};
    body->SetKinematic(true);
    body->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    driver.Step();
    EXPECT_EQ(body->transform->Position(), Vector3::Zero());
    EXPECT_EQ(body->velocity, Vector3(1, 0, 0));

    // Velocity is still 1, so being disabled is what holds the body now.
    body->SetKinematic(false);
    body->SetEnabled(false);
    driver.Step();
    EXPECT_EQ(body->transform->Position(), Vector3::Zero());
}

} // namespace
