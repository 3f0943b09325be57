/*
 * Checks that the hit animation plays when a ball enters the jelly's trigger and again when it
 * leaves. SetUp builds a two-state animator by hand; the test places the ball and steps, so that
 * the physics reports the contact.
 */
#include "fx/Jelly_anim.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameTest.h"

namespace {

using Engine::Vector3;

// A jelly trigger at the origin and a kinematic ball that the test moves in and out.
class Jelly_animTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto machine = std::make_shared<Engine::AnimatorController>();
        machine->AddState({"Idle", 1.0f}).AddState({std::string(Jelly_anim::kHit), 0.5f, 1, false});
        // This transition names no condition, so the machine falls back to Idle by itself once the
        // hit has played. Without it the second hit could not be told from the first.
        machine->AddTransition({std::string(Jelly_anim::kHit), "Idle", {}, true, true});

        Engine::GameObject* jellyObject = Make("Jelly");
        jellyObject->AddComponent<Engine::BoxCollider>()->isTrigger = true;
        animator = jellyObject->AddComponent<Engine::Animator>(machine);
        jellyObject->AddComponent<Jelly_anim>();

        ball = Make("Ball");
        ball->transform->SetPosition(kAway);
        ball->AddComponent<Engine::SphereCollider>()->radius = 0.25f;
        auto* body = ball->AddComponent<Engine::Rigidbody>();
        body->SetKinematic(true);
        body->useGravity = false;
        // A frame passes with the ball outside, so that moving it in counts as an entry.
        Step();
    }

    std::string_view State() const { return animator->GetCurrentStateInfo().name; }

    static constexpr Vector3 kAway{5, 0, 0};
    Engine::Animator* animator = nullptr;
    Engine::GameObject* ball = nullptr;
};

TEST_F(Jelly_animTest, WobblesWhenABallEntersAndAgainWhenItLeaves) {
    EXPECT_EQ(State(), "Idle");
    ball->transform->SetPosition({0.4f, 0, 0});
    Step();
    EXPECT_EQ(State(), Jelly_anim::kHit);

    Step(60); // the wobble plays out while the ball stays inside
    // The jelly is at rest before the ball goes, so the next hit can only come from the exit.
    EXPECT_EQ(State(), "Idle");

    ball->transform->SetPosition(kAway);
    Step();
    EXPECT_EQ(State(), Jelly_anim::kHit);
}

} // namespace
