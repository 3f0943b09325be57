/*
 * Checks how the human's animator flags are listed, set and cleared. SetUp builds the human and
 * steps one frame so that its start code has run. The tests then change flags through the
 * controller, or straight on the animator, and compare what is left set.
 */
#include "fx/HumanAnimatorManger.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scene/CharacterTemplates.h"
#include "support/GameTest.h"

namespace {

class HumanAnimatorMangerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        human = BuildHuman(world)->GetComponent<HumanAnimatorManger>();
        ASSERT_EQ(HumanAnimatorManger::Instance(), human);
        ASSERT_TRUE(human->animator);
        Step(); // the object starts
    }

    // The flags come back in the order of kHumanAniNames, so expected lists must follow it.
    std::vector<std::string_view> Set() const {
        std::vector<std::string_view> set;
        for (std::string_view flag : kHumanAniNames)
            if (human->animator->GetBool(flag)) set.push_back(flag);
        return set;
    }

    HumanAnimatorManger* human = nullptr;
};

TEST_F(HumanAnimatorMangerTest, StartingListsTheFlagsInValueOrder) {
    EXPECT_EQ(human->HumanAnimals, (std::vector<std::string>{"Idle", "PutIn", "Win", "Lose"}));
}

// `before` is set first, then `ani` is applied with `stop`, and `set` is what must remain.
struct ChangeCase {
    std::string_view before;
    std::string_view ani;
    bool stop;
    std::vector<std::string_view> set;
};

TEST_F(HumanAnimatorMangerTest, AChangeSetsOnlyItsFlagAndAStopSetsNone) {
    const ChangeCase cases[] = {
        {"Idle", "Win", false, {"Win"}},
        {"PutIn", "Lose", false, {"Lose"}},
        {"Lose", "Win", true, {}},
        {"Win", "Win", true, {}},
    };
    for (const ChangeCase& each : cases) {
        SCOPED_TRACE(std::string(each.before) + " then " + std::string(each.ani));
        human->ChangeAnima(each.before, false);
        human->ChangeAnima(each.ani, each.stop);
        EXPECT_EQ(Set(), each.set);
    }
}

TEST_F(HumanAnimatorMangerTest, StoppingThePutInLeavesTheOthersAlone) {
    // Set on the animator directly, because ChangeAnima would leave only one of the two flags on.
    human->animator->SetBool("PutIn", true);
    human->animator->SetBool("Win", true);
    human->StopPutIn();
    EXPECT_EQ(Set(), std::vector<std::string_view>{"Win"});
}

TEST_F(HumanAnimatorMangerTest, RemovingTheControllerClearsItsFlags) {
    human->ChangeAnima("Win", false);
    // Fetched before the component goes. Destroy is given the component and not its game object,
    // so the animator stays and can still be read.
    Engine::Animator* animator = human->animator.Get();
    world.Destroy(human);
    Step();
    EXPECT_FALSE(animator->GetBool("Win"));
    EXPECT_EQ(HumanAnimatorManger::Instance(), nullptr);
}

} // namespace
