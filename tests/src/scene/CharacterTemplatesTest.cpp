/*
 * Builds the frog, the cannon and the human in a test world and checks that their animators and
 * manager components are wired as the game expects. One test walks a table of characters, sets one
 * animator flag at a time, steps the world and reads the state back. The others compare what a
 * manager component holds with what is found by searching the built object, and check that the
 * manager's static Instance() is that same component. Clip lengths are checked against the
 * managers' own timing constants, so animation and timing cannot drift apart unnoticed.
 */
#include "scene/CharacterTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "fx/FrogAnimatorManger.h"
#include "fx/FrogCannonAnimatorManger.h"
#include "fx/HumanAnimatorManger.h"
#include "support/GameTest.h"

namespace {

using Engine::Animator;
using Engine::GameObject;

class CharacterTemplatesTest : public GameTesting::GameTest {
protected:
    // An empty path means that the root itself carries the animator. Any other path must lead to
    // an existing child, because the result of Find is followed without a check.
    static Animator* AnimatorAt(GameObject* root, std::string_view path) {
        GameObject* holder = path.empty() ? root : root->transform->Find(path)->gameObject;
        return holder->GetComponent<Animator>();
    }
};

struct Machine {
    const char* character;
    std::function<GameObject*(Engine::World&)> build;
    std::string_view path; // of the animator's object below the root
    // One string serves as the parameter's name, the name of the state it leads to and the key for
    // the clip's length. The order matters too, since the list is compared with the controller's
    // parameters as a whole.
    std::vector<std::string_view> flags;
    std::vector<std::string_view> once; // the states that play once
};

// The frog and its tongue come from the same builder but have separate animators, so they take two
// rows with different paths below one kind of root.
const Machine kMachines[] = {
    {"frog", BuildFrog, FrogAnimatorManger::kFrogName, {"Idle", "Win", "Die"}, {"Die"}},
    {"tongue", BuildFrog, FrogAnimatorManger::kTongueName, {"Idle", "Die"}, {"Die"}},
    {"cannon",
     [](Engine::World& world) { return BuildFrogCanon(world, *world.CreateGameObject("Canon")); },
     "",
     {"Idle", "Shoot"},
     {"Shoot"}},
    {"human", BuildHuman, "", {"Idle", "PutIn", "Win", "Lose"}, {"PutIn", "Lose"}},
};

// Each flag leads into its state; once it is cleared, the character goes back to rest.
TEST_F(CharacterTemplatesTest, EachFlagPlaysItsStateAndClearingItReturnsToIdle) {
    for (const Machine& machine : kMachines) {
        SCOPED_TRACE(machine.character);
        GameObject* root = machine.build(world);
        root->SetActive(true);
        // The frog and its tongue are built inactive, so the root's direct children are switched
        // on before their animators are stepped.
        for (Engine::Transform* part : root->transform->Children())
            part->gameObject->SetActive(true);
        Animator* animator = AnimatorAt(root, machine.path);
        ASSERT_NE(animator, nullptr);

        std::vector<std::string_view> parameters;
        for (const auto& parameter : animator->Controller()->Parameters())
            parameters.push_back(parameter.name);
        EXPECT_EQ(parameters, machine.flags);
        EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");

        for (std::string_view flag : machine.flags) {
            SCOPED_TRACE(std::string(flag));
            EXPECT_GT(animator->GetClipLength(flag), 0);
            // Setting the flag only records a wish; the state is read after a step, when the
            // animator has had a frame to follow it.
            animator->SetBool(flag, true);
            Step();
            const Engine::AnimatorStateInfo playing = animator->GetCurrentStateInfo();
            EXPECT_EQ(playing.name, flag);
            // A state must loop unless it is listed in `once`. For the human, "PutIn" is found
            // there, so loop must be false; "Win" is not, the search gives end() and loop must be
            // true.
            EXPECT_EQ(playing.loop,
                      std::find(machine.once.begin(), machine.once.end(), flag) == machine.once.end());
            // Cleared before the next flag is tried, so that each round starts from "Idle" with no
            // other flag set.
            animator->SetBool(flag, false);
            Step();
            EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
        }
    }
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

TEST_F(CharacterTemplatesTest, TheFrogWaitsHiddenWithItsEyesShut) {
    GameObject* root = BuildFrog(world);
    auto* frog = root->GetComponent<FrogAnimatorManger>();
    ASSERT_EQ(FrogAnimatorManger::Instance(), frog);
    EXPECT_EQ(frog->frog.Get(), root->transform->Find(FrogAnimatorManger::kFrogName)->gameObject);
    EXPECT_EQ(frog->animatorFrog.Get(), AnimatorAt(root, FrogAnimatorManger::kFrogName));
    EXPECT_EQ(frog->animatorTougue.Get(), AnimatorAt(root, FrogAnimatorManger::kTongueName));
    EXPECT_FALSE(frog->frog->ActiveSelf());
    EXPECT_FALSE(frog->tongue->ActiveSelf());

    auto* body = frog->frog->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    // The eyes must be the last material of the body; this also guarantees that the index used
    // below exists.
    ASSERT_EQ(body->SharedMaterials().size(), FrogAnimatorManger::kEyesSlot + 1);
    // Compares the material objects themselves, not their values: the manager has to hold the one
    // the renderer hands out.
    EXPECT_EQ(frog->material, body->GetMaterials()[FrogAnimatorManger::kEyesSlot]);
    EXPECT_EQ(frog->material->GetFloat(FrogAnimatorManger::kOpacity), 0);

    // The eyes open during the dying animation, not after it.
    EXPECT_GT(frog->animatorFrog->GetClipLength(FrogAnimatorManger::kDie),
              FrogAnimatorManger::kEyesShowDelay);
}

TEST_F(CharacterTemplatesTest, TheCannonsModelRecoilsForAsLongAsTheRecoilLasts) {
    GameObject* canon = Make("Canon");
    GameObject* model = BuildFrogCanon(world, *canon);
    EXPECT_EQ(model->transform->Parent(), canon->transform);
    EXPECT_EQ(model->name, CharacterTemplates::kFrogCanonName);
    auto* frogCanon = model->GetComponent<FrogCannonAnimatorManger>();
    ASSERT_EQ(FrogCannonAnimatorManger::Instance(), frogCanon);
    ASSERT_EQ(frogCanon->animator.Get(), model->GetComponent<Animator>());
    // Compared exactly: a recoil clip even slightly longer or shorter than the recoil time fails.
    EXPECT_EQ(frogCanon->animator->GetClipLength(FrogCannonAnimatorManger::kShoot),
              FrogCannonAnimatorManger::kShootTime);
}

TEST_F(CharacterTemplatesTest, TheHumanKnowsItsAnimator) {
    GameObject* root = BuildHuman(world);
    auto* human = root->GetComponent<HumanAnimatorManger>();
    ASSERT_EQ(HumanAnimatorManger::Instance(), human);
    EXPECT_EQ(human->animator.Get(), root->GetComponent<Animator>());
    EXPECT_EQ(root->transform->Position(), CharacterTemplates::kHumanPosition);
}

} // namespace
