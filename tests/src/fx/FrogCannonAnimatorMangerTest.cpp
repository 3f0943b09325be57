/*
 * Checks that a shot puts the cannon's frog into its recoil pose and that it returns to idle by
 * itself after kShootTime. Two tests call the frog directly; the third fires a CanonController,
 * which reaches the frog without being handed it by the test.
 */
#include "fx/FrogCannonAnimatorManger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "cannon/CanonController.h"
#include "scene/BallTemplate.h"
#include "scene/CharacterTemplates.h"
#include "support/GameTest.h"

namespace {

using F = FrogCannonAnimatorManger;

class FrogCannonAnimatorMangerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        canonObject = Make("Canon");
        frogCanon = BuildFrogCanon(world, *canonObject)->GetComponent<F>();
        ASSERT_EQ(F::Instance(), frogCanon);
        ASSERT_TRUE(frogCanon->animator);
    }

    bool Flag(std::string_view name) const { return frogCanon->animator->GetBool(name); }
    std::string_view State() const { return frogCanon->animator->GetCurrentStateInfo().name; }

    // Steps on to `seconds` of game time since the test began.
    void RunTo(float seconds) {
        const int target = static_cast<int>(std::lround(seconds / driver.StepSeconds()));
        Step(target - frames);
        frames = target;
    }
    float Frame() const { return driver.StepSeconds(); }

    Engine::GameObject* canonObject = nullptr;
    F* frogCanon = nullptr;
    int frames = 0;
};

TEST_F(FrogCannonAnimatorMangerTest, AShotRecoilsForAQuarterSecondThenRests) {
    frogCanon->Idle();
    // Half a second of idling comes first, so the recoil times below are all counted from 0.5 s.
    RunTo(0.5f);
    frogCanon->Shoot();
    RunTo(0.5f + Frame());
    EXPECT_TRUE(Flag(F::kShoot));
    EXPECT_FALSE(Flag(F::kIdle));
    EXPECT_EQ(State(), F::kShoot);

    RunTo(0.5f + F::kShootTime - Frame());
    EXPECT_EQ(State(), F::kShoot);
    RunTo(0.5f + F::kShootTime + Frame());
    EXPECT_TRUE(Flag(F::kIdle));
    EXPECT_FALSE(Flag(F::kShoot));
    EXPECT_EQ(State(), F::kIdle);
}

TEST_F(FrogCannonAnimatorMangerTest, ASecondShotWithinTheRecoilEndsWithTheFirst) {
    frogCanon->Shoot();
    RunTo(0.1f);
    frogCanon->Shoot();
    // This time is counted from the first shot at 0. The shot at 0.1 s neither restarts nor
    // lengthens the recoil; if it did, the frog would still be in its shoot state here.
    RunTo(F::kShootTime + Frame());
    EXPECT_EQ(frogCanon->currentAni, F::kIdle);
    EXPECT_EQ(State(), F::kIdle);
}

TEST_F(FrogCannonAnimatorMangerTest, TheCannonRecoilsWhenItFires) {
    auto* canon = canonObject->AddComponent<Controllers::CanonController>();
    canon->nodeTemplate = BuildBallTemplate(world);
    canon->InitPreviewBall();
    frogCanon->Idle();

    canon->Shoot(canonObject->transform->Position() + Engine::Vector3{0, 0, 3});
    // No frame has passed since the call, so the controller must start the recoil within Shoot
    // itself.
    EXPECT_EQ(frogCanon->currentAni, F::kShoot);
    RunTo(F::kShootTime + Frame());
    EXPECT_EQ(frogCanon->currentAni, F::kIdle);
}

} // namespace
