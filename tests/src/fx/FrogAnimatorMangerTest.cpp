/*
 * Drives the frog's animator controller through level start, win and loss, and reads back flags,
 * states, visibility, place and eye opacity. SetUp builds a complete frog with both animators; the
 * tests call Init, PlayWin or PlayDie on it and move time on with RunTo, since the animators'
 * states and the opening of the eyes show only after frames have passed. One test uses a bare
 * component instead, to check that missing parts do no harm.
 */
#include "fx/FrogAnimatorManger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "scene/CharacterTemplates.h"
#include "support/GameTest.h"

namespace {

class FrogAnimatorMangerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        frog = BuildFrog(world)->GetComponent<FrogAnimatorManger>();
        ASSERT_NE(frog, nullptr);
        ASSERT_TRUE(frog->animatorFrog);
        ASSERT_TRUE(frog->animatorTougue);
    }

    // The flags that are set, in the order given.
    static std::vector<std::string_view> Set(const Engine::Animator& animator,
                                             std::initializer_list<std::string_view> flags) {
        // The result copies the views and not their text, so the names passed in must outlive it.
        std::vector<std::string_view> set;
        for (std::string_view flag : flags)
            if (animator.GetBool(flag)) set.push_back(flag);
        return set;
    }
    std::vector<std::string_view> FrogFlags() const {
        return Set(*frog->animatorFrog,
                   {FrogAnimatorManger::kIdle, FrogAnimatorManger::kWin, FrogAnimatorManger::kDie});
    }
    std::vector<std::string_view> TongueFlags() const {
        return Set(*frog->animatorTougue, {FrogAnimatorManger::kIdle, FrogAnimatorManger::kDie});
    }
    // What the frog's body draws its eyes with.
    float Eyes() const {
        // The argument true takes in inactive children too, so the eyes can be read while Init has
        // the frog hidden.
        auto* body = frog->frog->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
        return body->GetMaterials()[FrogAnimatorManger::kEyesSlot]->GetFloat(FrogAnimatorManger::kOpacity);
    }
    std::string_view FrogState() const { return frog->animatorFrog->GetCurrentStateInfo().name; }
    std::string_view TongueState() const { return frog->animatorTougue->GetCurrentStateInfo().name; }

    // Steps on to `seconds` of game time since the test began.
    void RunTo(float seconds) {
        const int target = static_cast<int>(std::lround(seconds / driver.StepSeconds()));
        Step(target - frames);
        frames = target;
    }
    float Frame() const { return driver.StepSeconds(); }

    FrogAnimatorManger* frog = nullptr;
    int frames = 0;
};

TEST_F(FrogAnimatorMangerTest, EachChangeLeavesOnlyItsOwnFlagSet) {
    using F = FrogAnimatorManger;
    // Nine ordered pairs, repeats included: a change has to clear whichever flag came before, yet
    // keep its own when the same name is set twice.
    for (std::string_view before : {F::kIdle, F::kWin, F::kDie}) {
        for (std::string_view ani : {F::kIdle, F::kWin, F::kDie}) {
            SCOPED_TRACE(std::string(before) + " then " + std::string(ani));
            frog->ChangeFrogAni(before);
            frog->ChangeFrogAni(ani);
            EXPECT_EQ(FrogFlags(), std::vector<std::string_view>{ani});
        }
    }
    for (std::string_view ani : {F::kIdle, F::kDie}) {
        frog->ChangeTongueAni(F::kDie);
        frog->ChangeTongueAni(ani);
        EXPECT_EQ(TongueFlags(), std::vector<std::string_view>{ani});
    }
}

TEST_F(FrogAnimatorMangerTest, AWinShowsTheFrogAloneInItsWinPose) {
    // The tongue is switched on first so that PlayWin has something to hide.
    frog->tongue->SetActive(true);
    frog->PlayWin();
    RunTo(Frame());
    EXPECT_TRUE(frog->frog->ActiveSelf());
    EXPECT_FALSE(frog->tongue->ActiveSelf());
    EXPECT_EQ(frog->transform->LocalPosition(), frog->winFrogPos);
    EXPECT_EQ(FrogFlags(), std::vector<std::string_view>{FrogAnimatorManger::kWin});
    EXPECT_EQ(FrogState(), FrogAnimatorManger::kWin);
    // The wait gives a late opening of the eyes time to show; after a win they must stay at
    // opacity 0.
    RunTo(1.0f);
    EXPECT_EQ(Eyes(), 0);
}

TEST_F(FrogAnimatorMangerTest, ALossShowsTheDyingFrogWithItsTongueAndTheEyesFadeInAMomentLater) {
    frog->Init();
    frog->PlayDie();
    RunTo(Frame());
    EXPECT_TRUE(frog->frog->ActiveSelf());
    EXPECT_TRUE(frog->tongue->ActiveSelf());
    EXPECT_EQ(frog->transform->LocalPosition(), frog->loseFrogPos);
    EXPECT_EQ(FrogState(), FrogAnimatorManger::kDie);
    EXPECT_EQ(TongueState(), FrogAnimatorManger::kIdle);
    // On a loss the tongue is in its idle state with no flag set, so its flags alone do not tell
    // which pose it shows.
    EXPECT_TRUE(TongueFlags().empty());

    // The delay runs from PlayDie, which was called at time 0, so a frame on either side brackets
    // the change from 0 to 1.
    RunTo(FrogAnimatorManger::kEyesShowDelay - Frame());
    EXPECT_EQ(Eyes(), 0);
    RunTo(FrogAnimatorManger::kEyesShowDelay + Frame());
    EXPECT_EQ(Eyes(), 1);
}

TEST_F(FrogAnimatorMangerTest, ALevelStartHidesTheFrogAndALaterLossPlaysFromTheStart) {
    frog->PlayDie();
    RunTo(2.0f); // the dying animation has played out, the eyes are open
    // The first run must be over, or the check further down that the animation restarts would
    // prove little.
    ASSERT_TRUE(frog->animatorFrog->IsFinished());

    frog->Init();
    EXPECT_FALSE(frog->frog->ActiveSelf());
    EXPECT_FALSE(frog->tongue->ActiveSelf());
    EXPECT_TRUE(FrogFlags().empty());
    EXPECT_TRUE(TongueFlags().empty());
    EXPECT_EQ(Eyes(), 0);
    // PlayDie does not add to this count.
    EXPECT_EQ(frog->initCalls, 1);

    RunTo(3.0f);
    frog->PlayDie();
    RunTo(3.0f + Frame());
    EXPECT_EQ(FrogState(), FrogAnimatorManger::kDie);
    // One frame after a restart the normalised time is still close to 0. A value near 1 would mean
    // that the frog was left in the finished pose of its first loss.
    EXPECT_LT(frog->animatorFrog->GetCurrentStateInfo().normalizedTime, 0.1f);
    // Init does not reset the count, so the loss before it and the one after it add up to 2.
    EXPECT_EQ(frog->diePlays, 2);
}

TEST_F(FrogAnimatorMangerTest, ALevelStartedBeforeTheEyesOpenKeepsThemShut) {
    frog->PlayDie();
    RunTo(0.1f);
    // The opening of the eyes booked by PlayDie is still pending here. Init has to call it off, or
    // the eyes would open later on a frog that was already reset.
    frog->Init();
    RunTo(1.0f);
    EXPECT_EQ(Eyes(), 0);
}

TEST_F(FrogAnimatorMangerTest, AFrogWithoutPartsStillCountsWhatItIsAsked) {
    auto* bare = Make("Bare")->AddComponent<FrogAnimatorManger>();
    bare->Init();
    bare->PlayWin();
    bare->PlayDie();
    RunTo(1.0f);
    // PlayDie was called last, so its place replaces the one from PlayWin, even with no parts to
    // animate.
    EXPECT_EQ(bare->transform->LocalPosition(), bare->loseFrogPos);
    EXPECT_EQ(bare->initCalls, 1);
    EXPECT_EQ(bare->winPlays, 1);
    EXPECT_EQ(bare->diePlays, 1);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

} // namespace
