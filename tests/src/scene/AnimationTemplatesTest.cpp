/*
 * Holds the animation files against the code that plays them and against the models they move.
 * Load turns a file into a machine of states, clips and parameters, Read reports the error of a
 * single file, and CheckAll returns an error text that is empty when all files read. The first
 * three tests use the shipped files, two of them by sampling or walking the clips of a fully built
 * scene. The last two point the assets folder at a folder of their own, to see how changed and
 * broken files are treated.
 */
#include "scene/AnimationTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "frame/AssetsFolder.h"
#include "fx/FrogAnimatorManger.h"
#include "fx/FrogCannonAnimatorManger.h"
#include "fx/HumanAnimatorManger.h"
#include "fx/Jelly_anim.h"
#include "scene/BallTemplate.h"
#include "scene/GadgetTemplates.h"
#include "scene/PlayScene.h"
#include "support/GameTest.h"
#include "ui/CanvasManager.h"

namespace {

using Engine::AnimatedProperty;
using Engine::AnimationClip;
using Engine::Animator;
using Engine::GameObject;

namespace Names = AnimationTemplates;

// What the game's code asks of each machine: the states it plays or waits for, the flags it sets.
struct Asked {
    // The fields are views and own no text, so the names put into them must outlive the table.
    std::string_view machine;
    std::vector<std::string_view> states;
    std::vector<std::string_view> parameters;
};

// Holds one row per machine; an empty last list means that no flag is asked of it. A new machine
// needs a row here, as the row count is compared with the list of all machines.
std::vector<Asked> AskedOfEach() {
    const std::string_view kEnter = Constant::animator.Animator_UIEnter;
    const std::string_view kExit = Constant::animator.Animator_UIExit;
    return {
        {Names::kBall, {"Idle", "Move", "Stop"}, {"Idle", "Move", "Stop"}},
        {Names::kFrog,
         {FrogAnimatorManger::kIdle, FrogAnimatorManger::kWin, FrogAnimatorManger::kDie},
         {FrogAnimatorManger::kIdle, FrogAnimatorManger::kWin, FrogAnimatorManger::kDie}},
        {Names::kFrogTongue,
         {FrogAnimatorManger::kIdle, FrogAnimatorManger::kDie},
         {FrogAnimatorManger::kIdle, FrogAnimatorManger::kDie}},
        {Names::kFrogCanon,
         {FrogCannonAnimatorManger::kIdle, FrogCannonAnimatorManger::kShoot},
         {FrogCannonAnimatorManger::kIdle, FrogCannonAnimatorManger::kShoot}},
        {Names::kHuman,
         {kHumanAniNames.begin(), kHumanAniNames.end()},
         {kHumanAniNames.begin(), kHumanAniNames.end()}},
        {Names::kJelly, {Jelly_anim::kHit}, {}},
        {Names::kBallSpawner, {"Drop"}, {}},
        {Names::kScreenShake, {"Shake"}, {}},
        {Names::kPanel, {kEnter, kExit}, {}},
        {Names::kStartPanel, {kEnter, kExit}, {}},
        {Names::kSettingPanel, {kEnter, kExit}, {}},
        {Names::kComboPanel, {kEnter, kExit}, {}},
        {Names::kComboNumber, {CanvasManager::kComboRise}, {}},
        {Names::kPromote, {CanvasManager::kPromotePop}, {}},
    };
}

class AnimationTemplatesTest : public GameTesting::GameTest {
protected:
    void TearDown() override {
        // The folder setting outlasts a test's own objects. A test that stops at a failed ASSERT,
        // or that never resets the folder itself, would otherwise leave the next one reading from
        // its folder.
        Frame::SetAssetsFolder({});
        GameTest::TearDown();
    }

    // Every animator of the play scene, the gadgets and the ball template, before any has played.
    std::vector<Animator*> SceneAnimators() {
        // Each call builds the scene into the world again, so a test calls this once and keeps to
        // what it returns.
        PlayScene::Build(world);
        BuildJelly(world);
        BuildBallSpawner(world, nullptr);
        BuildScreenShake(world);
        // A set keeps an animator from being listed twice. It sorts by address, so the order may
        // differ between runs, and the tests name the object in their trace instead of counting on
        // a position.
        std::set<Animator*> animators;
        for (Animator* animator : world.FindObjectsOfType<Animator>(true))
            animators.insert(animator);
        GameObject* ball = world.resources.LoadTemplate(BallTemplate::kPath);
        EXPECT_NE(ball, nullptr);
        // A ball without an animator would put a null pointer into the set; the curve test asserts
        // on that before it uses an entry.
        if (ball) animators.insert(ball->GetComponentInChildren<Animator>(true));
        return {animators.begin(), animators.end()};
    }
};

TEST_F(AnimationTemplatesTest, EveryShippedFileReadsAndHasWhatTheGameAsksOfIt) {
    EXPECT_EQ(Names::CheckAll(), "");
    std::set<std::string> shipped;
    // The stem drops the extension, so Frog.json counts as Frog. Comparing whole sets catches both
    // a file that no machine name stands for and a name that has no file.
    for (const auto& entry : std::filesystem::directory_iterator(Frame::AssetsFolder() / Names::kFolder))
        shipped.insert(entry.path().stem().string());
    EXPECT_EQ(shipped, std::set<std::string>(Names::kAll.begin(), Names::kAll.end()))
        << "every file is one the game plays";
    const std::vector<Asked> askedOfEach = AskedOfEach();
    // The loop below sees only the machines that have a row, so a missing row would go unnoticed
    // without this count.
    EXPECT_EQ(askedOfEach.size(), Names::kAll.size());

    for (const Asked& asked : askedOfEach) {
        SCOPED_TRACE(std::string(asked.machine));
        const auto machine = Names::Load(asked.machine);
        ASSERT_NE(machine, nullptr);
        for (std::string_view state : asked.states) {
            // A negative index means the state is absent. That has to stop the test, because the
            // next line uses the index to reach into the list of states.
            const int index = machine->FindState(state);
            ASSERT_GE(index, 0) << state;
            EXPECT_GT(machine->States()[index].length, 0) << state;
            EXPECT_NE(machine->FindClip(state), nullptr) << "waits look the clip up by its state's name";
            // A panel's wait divides the clip's length by its state's speed twice; at speed 1 it
            // lasts as long as what is shown.
            EXPECT_FLOAT_EQ(machine->States()[index].speed, 1) << state;
        }
        for (std::string_view parameter : asked.parameters)
            EXPECT_GE(machine->FindParameter(parameter), 0) << parameter;
    }
    EXPECT_FLOAT_EQ(Names::Load(Names::kFrogCanon)->FindClip(FrogCannonAnimatorManger::kShoot)->length,
                    FrogCannonAnimatorManger::kShootTime)
        << "the recoil's clip lasts as long as the recoil";
    // Comes last, so that it also covers errors logged while the loop above loaded the machines.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

// A curve whose path or component is not there would move nothing: every curve of every
// animator in the scene finds its object and what it animates.
TEST_F(AnimationTemplatesTest, EveryCurveFindsTheObjectAndPartItMoves) {
    for (Animator* animator : SceneAnimators()) {
        ASSERT_NE(animator, nullptr);
        SCOPED_TRACE(animator->gameObject->name);
        ASSERT_NE(animator->Controller(), nullptr);
        EXPECT_FALSE(animator->Controller()->States().empty());
        for (const Engine::AnimatorState& state : animator->Controller()->States()) {
            // A state without a clip must end the test here, since its bindings are read through
            // the clip in the next line.
            ASSERT_TRUE(state.motion) << state.name;
            for (const Engine::AnimationBinding& binding : state.motion->Bindings()) {
                SCOPED_TRACE(state.name + " " + binding.path + " " +
                             std::string(PropertyName(binding.property)));
                // An empty path stands for the animator's own object; any other path is looked up
                // from there downwards.
                const Engine::Transform* found =
                    binding.path.empty() ? animator->transform : animator->transform->Find(binding.path);
                ASSERT_NE(found, nullptr);
                const GameObject& object = *found->gameObject;
                // Compares positions in the enum, so the four channels of a colour must stay next
                // to each other, from R to A. A property inserted between them would be taken for
                // a colour channel.
                const auto within = [&](AnimatedProperty first, AnimatedProperty last) {
                    return binding.property >= first && binding.property <= last;
                };
                // Three kinds of property need a particular component on the object. For the
                // others, finding the object is all that is checked.
                if (binding.property == AnimatedProperty::GroupAlpha) {
                    EXPECT_NE(object.GetComponent<Engine::CanvasGroup>(), nullptr);
                } else if (within(AnimatedProperty::ColorR, AnimatedProperty::ColorA)) {
                    EXPECT_NE(object.GetComponent<Engine::Graphic>(), nullptr);
                } else if (within(AnimatedProperty::MaterialR, AnimatedProperty::MaterialA)) {
                    const auto* renderer = object.GetComponent<Engine::Renderer>();
                    ASSERT_NE(renderer, nullptr);
                    // The slot is an index from zero: with two materials, slots 0 and 1 pass and 2
                    // fails.
                    EXPECT_LT(binding.materialSlot, renderer->SharedMaterials().size());
                }
            }
        }
    }
}

// Clips key absolute values, so they must agree with the models: each animator's first state
// starts where the model was built (panels excepted: they start faded out), every loop ends
// where it starts, and the one-shot moves that hand back to rest end there.
TEST_F(AnimationTemplatesTest, ClipsRestWhereTheModelsAreBuilt) {
    // A flat list with three vectors per binding: place, turn and size. Two poses can be compared
    // only if they come from the same clip, because nothing in the list says which object a vector
    // belongs to.
    struct Pose {
        std::vector<Engine::Vector3> values;
        bool operator==(const Pose& other) const {
            // Must come before the loop, which uses one index for both lists.
            if (values.size() != other.values.size()) return false;
            for (size_t i = 0; i < values.size(); ++i)
                if ((values[i] - other.values[i]).Magnitude() > 1e-3f) return false;
            return true;
        }
    };
    // The places, turns and sizes of every object the clip moves.
    const auto poseOf = [](GameObject& root, const AnimationClip& clip) {
        Pose pose;
        for (const Engine::AnimationBinding& binding : clip.Bindings()) {
            const Engine::Transform* at =
                binding.path.empty() ? root.transform : root.transform->Find(binding.path);
            // Skipped without a failure, because the curve test above already reports a path that
            // leads nowhere.
            if (at == nullptr) continue;
            pose.values.push_back(at->LocalPosition());
            pose.values.push_back(at->LocalEulerAngles());
            pose.values.push_back(at->LocalScale());
        }
        return pose;
    };
    // Pairs of a state and the name of the object that carries the animator. A one-shot state that
    // should end in the rest pose has to be added here to be checked.
    const std::set<std::pair<std::string, std::string>> endAtRest = {
        {"Stop", "JellyBox"},  {"Shoot", "FrogCanon"},  {"Jelly_Hit", "Jelly"},  {"PutIn", "Human"},
        {"Rise", "ComboText"}, {"Pop", "PromoteImage"}, {"Shake", "ScreenShake"}};
    // Collects the pairs really met. Without the comparison at the end, a renamed state or object
    // would drop out of the check and the test would still pass.
    std::set<std::pair<std::string, std::string>> endsChecked;

    for (Animator* animator : SceneAnimators()) {
        GameObject& root = *animator->gameObject;
        SCOPED_TRACE(root.name);
        const auto& states = animator->Controller()->States();
        // A state with the enter name marks a panel, and the whole animator is left out, its other
        // states included.
        if (animator->Controller()->FindState(Constant::animator.Animator_UIEnter) >= 0) continue;
        const Engine::AnimatorState& rest = states.front();
        // Has to be read before the first Sample, which moves the objects themselves. Read
        // afterwards, the pose would only be compared with itself.
        const Pose built = poseOf(root, *rest.motion);
        rest.motion->Sample(root, 0);
        EXPECT_TRUE(poseOf(root, *rest.motion) == built) << "the rest state starts at the built pose";

        for (const Engine::AnimatorState& state : states) {
            SCOPED_TRACE(state.name);
            const AnimationClip& clip = *state.motion;
            if (state.loop) {
                // Both ends are sampled onto the same objects, so the start pose is stored before
                // the clip's end overwrites it.
                clip.Sample(root, 0);
                const Pose start = poseOf(root, clip);
                clip.Sample(root, clip.Length());
                EXPECT_TRUE(poseOf(root, clip) == start) << "a loop ends where it starts";
            }
            if (endAtRest.count({state.name, root.name}) > 0) {
                rest.motion->Sample(root, 0);
                // Read over the objects of this clip, not those of the rest clip, so that both
                // poses list the same objects. The rest clip is sampled first because the check
                // before it may have left the model in another pose.
                const Pose atRest = poseOf(root, clip);
                clip.Sample(root, clip.Length());
                EXPECT_TRUE(poseOf(root, clip) == atRest) << "it hands back to rest";
                endsChecked.insert({state.name, root.name});
            }
        }
    }
    EXPECT_EQ(endsChecked, endAtRest);
}

// The check keeps what it read of a text: a file changed since is read as it is now.
TEST_F(AnimationTemplatesTest, TheCheckReadsAChangedFileAsItIsNow) {
    // Works on a copy in the test's data folder, so the shipped files stay as they are.
    const std::filesystem::path folder = dataFolder / "assets";
    std::filesystem::create_directories(folder);
    // Without options, copying a folder creates the target and copies the files directly inside
    // it, but not the contents of subfolders.
    std::filesystem::copy(Frame::AssetsFolder() / Names::kFolder, folder / Names::kFolder);
    const std::filesystem::path frog = folder / Names::kFolder / "Frog.json";
    std::ifstream shipped(frog);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string good((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    Frame::SetAssetsFolder(folder);
    // This first pass reads the good texts, so there is something kept that the next call must not
    // reuse for the changed file.
    EXPECT_EQ(Names::CheckAll(), "");
    // The stream is a temporary and closes at the end of the statement, so the new text is in the
    // file before CheckAll looks at it. The error must name the field loop of the first state,
    // which holds a string here.
    std::ofstream(frog, std::ios::trunc)
        << R"({"states": [{"name": "Idle", "loop": "yes"}], "clips": {"Idle": {"length": 1}}})";
    EXPECT_NE(Names::CheckAll().find("Frog.json"), std::string::npos);
    EXPECT_NE(Names::Read(Names::kFrog).error.find("\"states[0].loop\""), std::string::npos);
    // The way back matters as well: an error found earlier must not stick to a file that reads
    // again.
    std::ofstream(frog, std::ios::trunc) << good;
    EXPECT_EQ(Names::CheckAll(), "");
    EXPECT_TRUE(Names::Read(Names::kFrog).Ok());
    Frame::SetAssetsFolder({});
}

// A broken file is logged once with its name and field; what plays it stands still.
TEST_F(AnimationTemplatesTest, ABrokenFileIsLoggedAndGivesAMachineThatStandsStill) {
    const std::filesystem::path folder = dataFolder / "assets";
    std::filesystem::create_directories(folder / Names::kFolder);
    {
        // Frog.json is the only file in this folder. The block around the stream closes it before
        // anything reads the file.
        std::ofstream(folder / Names::kFolder / "Frog.json")
            << R"({"states": [{"name": "Idle", "loop": "yes"}], "clips": {"Idle": {"length": 1}}})";
    }
    Frame::SetAssetsFolder(folder);
    const std::string error = Names::Read(Names::kFrog).error;
    EXPECT_NE(error.find((folder / Names::kFolder / "Frog.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("\"states[0].loop\""), std::string::npos) << error;
    // A position of 0 means that the message begins with this text. Ball.json does not exist here
    // and comes before Frog.json in the list, so it is the one reported.
    EXPECT_EQ(Names::CheckAll().find("Animation file " + (folder / Names::kFolder / "Ball.json").string()),
              0u)
        << "the first file in the list that does not read";

    // Load gives an empty machine and not null for a file that does not read, so whoever plays it
    // needs no check of its own.
    const auto machine = Names::Load(Names::kFrog);
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->States().empty());
    // By now Read, CheckAll and Load have all met the broken file, and together they must have
    // logged it exactly once.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "states[0].loop"), 1);
    Names::Load(Names::kFrog);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "states[0].loop"), 1) << "read once";

    GameObject* frog = Make("Frog");
    auto* animator = frog->AddComponent<Animator>(machine);
    // Sets a flag that the empty machine does not have, then runs a frame. Both must pass without
    // a current state, which shows as an empty name.
    animator->SetBool("Win", true);
    Step();
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "");
}

} // namespace
