/*
 * Checks that the jelly pushes a body along the way it is already moving, with a force that does
 * not depend on its speed. One test passes hand-made collisions to OnCollisionEnter and compares
 * the velocity after one step; the other lets real colliders meet.
 */
#include "fx/JellyImplulse.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameTest.h"

namespace {

using Engine::Vector3;

class JellyImplulseTest : public GameTesting::GameTest {};

struct PushCase {
    const char* name;
    Vector3 velocity;
    Vector3 push; // the force's direction, length 1 or 0
};

// The other body's velocity after one frame in which the jelly met it moving at `velocity`.
TEST_F(JellyImplulseTest, PushesABodyOnTheWayItMovesAndABodyAtRestNotAtAll) {
    // The velocity {30, 0, 40} has length 50, which gives the direction {0.6, 0, 0.8}. A speed of
    // 0.000005 counts as rest and gives no push.
    const PushCase cases[] = {
        {"fast", {30, 0, 40}, {0.6f, 0, 0.8f}},
        {"slow", {0, 0, -0.001f}, {0, 0, -1}},
        {"at rest", {0, 0, 0}, {0, 0, 0}},
        {"hardly moving", {0.000005f, 0, 0}, {0, 0, 0}},
    };
    auto* jelly = Make("Jelly")->AddComponent<JellyImplulse>();
    for (const PushCase& each : cases) {
        SCOPED_TRACE(each.name);
        auto* body = Make("Ball")->AddComponent<Engine::Rigidbody>();
        body->useGravity = false;
        body->velocity = each.velocity;
        Engine::Collision collision;
        collision.rigidbody = body;
        collision.gameObject = body->gameObject;

        jelly->OnCollisionEnter(collision);
        Step();

        // Force divided by mass, times one frame, is the velocity gained from a force that acts
        // for a single step.
        const Vector3 gained = each.push * (JellyImplulse::kForce / body->mass * driver.StepSeconds());
        EXPECT_TRUE(Engine::Near(body->velocity, each.velocity + gained, 1e-3f));
    }
}

TEST_F(JellyImplulseTest, ABallSlidingOntoTheJellyIsSpedOn) {
    Engine::GameObject* jellyObject = Make("Jelly");
    jellyObject->AddComponent<Engine::BoxCollider>()->size = {4, 1, 4};
    jellyObject->AddComponent<JellyImplulse>();

    Engine::GameObject* ball = Make("Ball");
    // The box's top is at y 0.5 and the ball's lowest point at 0.7 - 0.25 = 0.45, so they overlap
    // by 0.05 from the start.
    ball->transform->SetPosition({-1.5f, 0.7f, 0}); // just touching the top
    ball->AddComponent<Engine::SphereCollider>()->radius = 0.25f;
    auto* body = ball->AddComponent<Engine::Rigidbody>();
    body->useGravity = false;
    body->velocity = {6, 0, 0};

    Step(10);
    EXPECT_GT(body->velocity.x, 6 + 0.5f * JellyImplulse::kForce * driver.StepSeconds());
}

} // namespace
