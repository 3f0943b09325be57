/*
 * Checks how an animator plays a state machine inside a world stepped by a headless driver at
 * 0.125 s a step. Most tests set booleans or call Play, step the world, and read back the current
 * state and its normalized time, from 0 to 1 over a state. The controller holds states, parameters
 * and transitions and may be shared, while the current state and the boolean values belong to each
 * animator. Other tests cover cloning, culling in an undrawn world, many parameters, and names the
 * machine doesn't know.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// A ball-like machine: one boolean per state, any state goes where its boolean points, and a
// one-shot hit that returns to "Idle" when it has played.
std::shared_ptr<AnimatorController> BallController() {
    // States are given as name, length, speed, loop and clip name, transitions as from, to,
    // parameter, wanted value and at-end. An empty "from" means any state. No boolean leads to
    // "Hit", so it is reached through Play alone. The states come first because a transition
    // naming a state not yet added is dropped.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Idle", 1.0f})
        .AddState({"Move", 0.5f, 2.0f})
        .AddState({"Stop", 0.25f, 1.0f, false})
        .AddState({"Hit", 0.5f, 1.0f, false, "Jelly_Hit"});
    controller->AddParameter("Idle").AddParameter("Move").AddParameter("Stop");
    for (const char* name : {"Idle", "Move", "Stop"})
        controller->AddTransition({"", name, name});
    controller->AddTransition({"Hit", "Idle", "", true, true});
    return controller;
}

// Members are built in the order declared, and each initializer uses those above it: the driver
// and the box need the world, and the animator needs the box. Reordering them would use objects
// before they exist. The constructor's body runs after all of them, so the captured log starts
// empty once the setup is done.
struct AnimatorTest : ::testing::Test {
    AnimatorTest() { Log::ClearCaptured(); }
    World world;
    HeadlessDriver driver{world, 0.125f};
    GameObject* box = world.CreateGameObject("JellyBox");
    Animator* animator = box->AddComponent<Animator>(BallController());

    std::string_view State() const { return animator->GetCurrentStateInfo().name; }
};

TEST_F(AnimatorTest, BooleansDriveTheTransitionsInTheFrameStep) {
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("Move", true);
    EXPECT_EQ(State(), "Idle") << "switches in its frame step";
    driver.Step();
    EXPECT_EQ(State(), "Move");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f); // 0.125 s × 2 / 0.5 s

    // "Move" has to be cleared as well, since its transition applies from any state and would
    // compete with the one into "Stop".
    animator->SetBool("Move", false);
    animator->SetBool("Stop", true);
    driver.Step();
    EXPECT_EQ(State(), "Stop");
    EXPECT_FALSE(animator->IsFinished());
    // "Stop" lasts 0.25 s, so the step before brought it to one half. Three more make 0.5 s in
    // all, and as it doesn't loop the normalized time holds at 1 rather than running to 2.
    driver.Step(3);
    EXPECT_TRUE(animator->IsFinished());
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 1.0f);
    EXPECT_EQ(State(), "Stop") << "no transition back into the state already playing";

    animator->SetBool("Stop", false);
    driver.Step(4);
    EXPECT_EQ(State(), "Stop") << "with every boolean false it stays";
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndAnEndTransitionFollows) {
    driver.Step();
    animator->Play("Hit");
    EXPECT_EQ(State(), "Hit");
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
    driver.Step(4); // 0.5 s: the hit has played
    EXPECT_TRUE(animator->IsFinished());
    // The transition at the end is taken in the step after the one that finishes the state, which
    // is why IsFinished could still be seen as true above.
    driver.Step();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ItMovesInScaledGameTime) {
    Time::SetTimeScale(0.5f);
    // Two steps at half scale make 2 × 0.125 × 0.5 = 0.125 s, an eighth of the 1 s "Idle" state.
    driver.Step(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.125f);
    box->SetActive(false);
    driver.Step(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.125f)
        << "an inactive object does not play";
}

TEST_F(AnimatorTest, ClipLengthsByNameAndTheCurrentStatesSpeed) {
    // Lengths are looked up by clip name, not by state name. A state without a clip name answers
    // to its own, as "Idle" does, and an unknown name gives 0 without logging an error. State
    // speed isn't applied: "Move" below reports 0.5 s at speed 2.
    EXPECT_FLOAT_EQ(animator->GetClipLength("Jelly_Hit"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Idle"), 1.0f);
    EXPECT_EQ(animator->GetClipLength("Hit"), 0.0f) << "the state plays a clip of another name";
    EXPECT_EQ(animator->GetClipLength("Enter"), 0.0f);
    animator->Play("Move");
    const AnimatorStateInfo info = animator->GetCurrentStateInfo();
    EXPECT_TRUE(info.IsName("Move"));
    EXPECT_FLOAT_EQ(info.speed, 2.0f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error), 0);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    // Each unknown name is used twice so that the counts of 1 below prove the repeat is not logged
    // again.
    animator->SetBool("Jump", true);
    animator->SetBool("Jump", true);
    EXPECT_FALSE(animator->GetBool("Jump"));
    animator->Play("Fly");
    animator->Play("Fly");
    driver.Step();
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "\"Jump\""), 1);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "\"Fly\""), 1);

    // An animator without a controller has to accept the same calls: it reports an empty state
    // name and never counts as finished.
    Animator* bare = world.CreateGameObject("Bare")->AddComponent<Animator>();
    bare->SetBool("Idle", true);
    bare->Play("Idle");
    driver.Step();
    EXPECT_EQ(bare->GetCurrentStateInfo().name, "");
    EXPECT_FALSE(bare->IsFinished());
}

TEST_F(AnimatorTest, ClonesShareTheMachineButNotItsState) {
    GameObject* ball = world.CreateTemplate("Ball");
    ball->AddComponent<Animator>(BallController());
    auto* first = world.Instantiate(*ball)->GetComponent<Animator>();
    auto* second = world.Instantiate(*ball)->GetComponent<Animator>();
    // The two clones point to one controller object, so anything written to it while playing would
    // leak from the first into the second; the checks below show that it doesn't.
    EXPECT_EQ(first->Controller(), second->Controller());
    first->SetBool("Move", true);
    driver.Step();
    EXPECT_TRUE(first->GetCurrentStateInfo().IsName("Move"));
    EXPECT_TRUE(second->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(second->GetBool("Move"));
}

// In a world nobody draws, an animator culling its writes plays its states on but writes
// nothing, one culled completely stands still, and a plain one writes as ever. Once the world is
// drawn both culling ones write too, the still one from where it stood; clones keep the mode.
TEST_F(AnimatorTest, CullingAnimatorsWriteOnlyWhileTheirWorldIsDrawn) {
    auto grow = std::make_shared<AnimationClip>(
        "Grow", 1.0f,
        std::vector<AnimationBinding>{{"", AnimatedProperty::LocalScaleX, AnimationCurve({{0, 1}, {1, 3}})}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Grow", grow, 1.0f, false});
    GameObject* culled = world.CreateTemplate("Culled");
    // Set on the template before it is instantiated, so the clone's behaviour also shows that the
    // mode is copied.
    culled->AddComponent<Animator>(controller)->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    GameObject* shown = world.Instantiate(*culled);
    GameObject* still = world.CreateGameObject("Still");
    still->AddComponent<Animator>(controller)->cullingMode = AnimatorCullingMode::CullCompletely;
    GameObject* plain = world.CreateGameObject("Plain");
    plain->AddComponent<Animator>(controller);
    ASSERT_FALSE(world.IsDrawn());

    // Scale runs from 1 to 3 over 1 s. After 0.5 s the plain animator writes 1 + 2 × 0.5 = 2; the
    // other two leave 1, but only the completely culled one also stays at time 0.
    driver.Step(4); // 0.5 s
    EXPECT_EQ(shown->transform->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(shown->GetComponent<Animator>()->GetCurrentStateInfo().normalizedTime, 0.5f);
    EXPECT_EQ(still->transform->LocalScale().x, 1.0f);
    EXPECT_EQ(still->GetComponent<Animator>()->GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(plain->transform->LocalScale().x, 2.0f);

    world.SetDrawn(true);
    // The hidden 0.5 s counts for one and not for the other: 0.625 s gives 1 + 2 × 0.625 = 2.25,
    // while the one that stood still is at 0.125 s and gives 1.25.
    driver.Step();
    EXPECT_FLOAT_EQ(shown->transform->LocalScale().x, 2.25f);
    EXPECT_FLOAT_EQ(still->transform->LocalScale().x, 1.25f);
    driver.Step(4);
    EXPECT_TRUE(shown->GetComponent<Animator>()->IsFinished());
    EXPECT_FLOAT_EQ(shown->transform->LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(still->transform->LocalScale().x, 2.25f);
}

// Many parameters (more than an animator keeps inside itself): each keeps its own default and
// value, in the animator and in its clone, and drives its own transition.
TEST_F(AnimatorTest, EveryOneOfManyParametersKeepsItsValue) {
    constexpr int kCount = 12;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Rest"});
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "P" + std::to_string(i);
        // Every third parameter starts true and its transition waits for false; the others start
        // false and wait for true. At the defaults, then, no transition applies.
        controller->AddState({name}).AddParameter(name, i % 3 == 0);
        controller->AddTransition({"", name, name, i % 3 != 0});
    }
    GameObject* model = world.CreateTemplate("Model");
    auto* original = model->AddComponent<Animator>(controller);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(original->GetBool("P" + std::to_string(i)), i % 3 == 0) << i;
    // Leaves every third parameter true and, among the rest, sets only P11, so P11's transition is
    // the single one whose wanted value is met. A value stored in the wrong place would lead to
    // another state.
    for (int i = 0; i < kCount; ++i)
        original->SetBool("P" + std::to_string(i), i % 3 == 0 ? true : i == kCount - 1);
    auto* clone = world.Instantiate(*model)->GetComponent<Animator>();
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(clone->GetBool("P" + std::to_string(i)), i % 3 == 0 || i == kCount - 1) << i;
    driver.Step();
    EXPECT_EQ(clone->GetCurrentStateInfo().name, "P11") << "only the last one's transition applies";
    clone->SetBool("P11", false);
    clone->SetBool("P10", true);
    driver.Step();
    EXPECT_EQ(clone->GetCurrentStateInfo().name, "P10");
    EXPECT_FALSE(clone->GetBool("P11"));
    EXPECT_TRUE(original->GetBool("P11")) << "the template's values stay its own";
}

TEST_F(AnimatorTest, ATransitionFromAnyStateLeavesStatesAddedAfterIt) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Idle"}).AddState({"Win"}).AddParameter("Win");
    controller->AddTransition({"", "Win", "Win"});
    // Added after the transition on purpose: "any state" must be decided when the machine plays,
    // not by listing the states known when the transition was added.
    controller->AddState({"Late"});
    // Has to come before Play and SetBool, because "Late" and "Win" are names the fixture's own
    // machine doesn't have.
    animator->SetController(controller);
    animator->Play("Late");
    animator->SetBool("Win", true);
    driver.Step();
    EXPECT_EQ(State(), "Win");
}

TEST(AnimatorControllerTest, TransitionNamingAnUnknownStateIsLeftOut) {
    Log::ClearCaptured();
    AnimatorController controller;
    // "Win" exists here as a parameter but not as a state, so only the transition's target is
    // unknown. The log is cleared by hand above because this test doesn't use the fixture.
    controller.AddState({"Idle"}).AddParameter("Win");
    controller.AddTransition({"Idle", "Win", "Win"});
    EXPECT_TRUE(controller.Links().empty());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "unknown"), 1);
}

} // namespace
