/*
 * Checks how animation clips write their curves into a tree of objects, and that an Animator
 * playing a clip writes the same values. The first tests sample a clip directly or step a small
 * model by quarter seconds. The later ones aim at what an animator keeps between frames: the
 * objects its paths led to, the held last key and the loop time. They change the tree or the
 * values behind its back and compare with a new lookup, with fmod or with a twin model that is
 * sampled afresh. Many comparisons are exact on purpose, as the kept results must not differ in a
 * single bit.
 */
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

// A curve of two keys, from the first value at time 0 to the second at the given length. With the
// default length, the value at 0.5 is halfway between them.
AnimationBinding Line(std::string path, AnimatedProperty property, float from, float to, float length = 1) {
    return {std::move(path), property, AnimationCurve({{0, from}, {length, to}})};
}

// A model with a body, a picture in a group and a child switched by the clip.
struct AnimationClipTest : ::testing::Test {
    World world;
    // Every Step of the driver is a quarter of a second, a number floats hold exactly, so the
    // expected values can be worked out by hand.
    HeadlessDriver driver{world, 0.25f};
    GameObject* root = world.CreateGameObject("Model");
    GameObject* body = world.CreateGameObject("Body", root->transform);
    GameObject* picture = world.CreateGameObject("Picture", body->transform);
    // These two materials play the part of assets. The tests hold on to them to see that a clip
    // leaves them alone.
    std::shared_ptr<Material> shared = std::make_shared<Material>("Skin", Color(1, 1, 1, 1));
    std::shared_ptr<Material> eyes = std::make_shared<Material>("Eyes", Color(1, 1, 1, 1));

    AnimationClipTest() {
        // A scale other than 1 on all axes, so that an axis the clip resets by mistake is noticed.
        body->transform->SetLocalScale({2, 2, 2});
        body->AddComponent<MeshRenderer>("Sphere")->SetSharedMaterials({shared, eyes});
        picture->AddComponent<Image>();
        picture->AddComponent<CanvasGroup>();
    }
};

TEST_F(AnimationClipTest, ASampleWritesEveryCurveAndLeavesTheRest) {
    const AnimationClip clip("Pose", 1,
                             {Line("", AnimatedProperty::LocalPositionY, 0, 4),
                              Line("Body", AnimatedProperty::LocalRotationZ, 0, 90),
                              Line("Body", AnimatedProperty::LocalScaleX, 1, 5),
                              Line("Body", AnimatedProperty::MaterialG, 1, 0),
                              Line("Body/Picture", AnimatedProperty::GroupAlpha, 1, 0),
                              Line("Body/Picture", AnimatedProperty::ColorA, 0, 1),
                              Line("Body/Picture", AnimatedProperty::ColorR, 1, 0.5f),
                              Line("Missing/Child", AnimatedProperty::LocalPositionX, 0, 1),
                              {"Body", AnimatedProperty::MaterialA, AnimationCurve({{0, 0}, {1, 1}}), 1},
                              {"Body", AnimatedProperty::MaterialA, AnimationCurve({{0, 0}, {1, 1}}), 7}});
    // Halfway through, each line is at its middle: 0 to 4 gives 2, 0 to 90 gives 45, 1 to 5 gives
    // 3 and 1 to 0.5 gives 0.75. The path without an object and the material slot 7, which this
    // renderer lacks, must be passed over without harm to the other curves.
    clip.Sample(*root, 0.5f);

    EXPECT_FLOAT_EQ(root->transform->LocalPosition().y, 2);
    EXPECT_FLOAT_EQ(root->transform->LocalPosition().x, 0);
    EXPECT_NEAR(body->transform->LocalEulerAngles().z, 45, 1e-3f);
    EXPECT_FLOAT_EQ(body->transform->LocalScale().x, 3);
    EXPECT_FLOAT_EQ(body->transform->LocalScale().y, 2) << "an axis no curve names stays";
    const Renderer* renderer = body->GetComponent<Renderer>();
    EXPECT_FLOAT_EQ(renderer->SharedMaterial()->GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(shared->GetColor().g, 1) << "the renderer's own copy changes, not the asset";
    EXPECT_FLOAT_EQ(renderer->SharedMaterials()[1]->GetColor().a, 0.5f) << "the second slot";
    // The curve for slot 1 must not spill over into slot 0, nor into the material the slot was
    // filled from.
    EXPECT_FLOAT_EQ(renderer->SharedMaterials()[0]->GetColor().a, 1);
    EXPECT_FLOAT_EQ(eyes->GetColor().a, 1);
    EXPECT_FLOAT_EQ(picture->GetComponent<CanvasGroup>()->alpha, 0.5f);
    const Color color = picture->GetComponent<Image>()->color;
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_FLOAT_EQ(color.r, 0.75f);
    EXPECT_FLOAT_EQ(color.g, 1);

    clip.Sample(*root, 2);
    EXPECT_FLOAT_EQ(root->transform->LocalPosition().y, 4) << "past its end a clip holds its last keys";
}

TEST_F(AnimationClipTest, TheActiveFlagIsOnFromHalfUp) {
    // A step key holds its value until the next key, so the flag is 1 up to 0.5, 0 from there up
    // to 0.8, and 1 again afterwards.
    const AnimationClip clip(
        "Blink", 1,
        {{"Body/Picture", AnimatedProperty::Active,
          AnimationCurve({{0, 1, KeyShape::Step}, {0.5f, 0, KeyShape::Step}, {0.8f, 1}})}});
    for (const auto& [time, on] :
         {std::pair{0.0f, true}, {0.49f, true}, {0.5f, false}, {0.79f, false}, {0.8f, true}}) {
        clip.Sample(*root, time);
        EXPECT_EQ(picture->ActiveSelf(), on) << time;
    }
}

// An animator writes its state's clip in its frame step: a loop wraps round, a clip that does
// not loop holds its last key, and the state is as long as its clip.
TEST_F(AnimationClipTest, TheAnimatorPlaysItsStatesClipEachFrame) {
    auto rise = std::make_shared<AnimationClip>(
        "Rise", 1, std::vector<AnimationBinding>{Line("Body", AnimatedProperty::LocalPositionY, 0, 4)});
    auto controller = std::make_shared<AnimatorController>();
    // Both states play the same clip; the second runs at double speed and does not loop.
    controller->AddState({"Loop", rise}).AddState({"Once", rise, 2.0f, false});
    auto* animator = root->AddComponent<Animator>(controller);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Rise"), 1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 1);

    const auto height = [&] { return body->transform->LocalPosition().y; };
    driver.Step();
    // A quarter of the way from 0 to 4 is 1. Four more steps bring the time to 1.25 s, which wraps
    // to 0.25 and gives 1 again.
    EXPECT_FLOAT_EQ(height(), 1);
    driver.Step(4);
    EXPECT_FLOAT_EQ(height(), 1) << "1.25 s into a 1 s loop";

    animator->Play("Once");
    // Play writes at once, before any step, so no frame shows the old state's pose.
    EXPECT_FLOAT_EQ(height(), 0) << "playing writes the clip's start";
    driver.Step(); // twice as fast
    // One step of 0.25 s at speed 2 is 0.5 s of the clip, half of 4. Three more steps go past its
    // end, where it holds 4 and counts as finished.
    EXPECT_FLOAT_EQ(height(), 2);
    driver.Step(3);
    EXPECT_FLOAT_EQ(height(), 4);
    EXPECT_TRUE(animator->IsFinished());
}

TEST(AnimatedPropertyTest, NamesReadBackAndMaterialSlotsAreNumbered) {
    // Walks the enum by number up to Active. A property added after Active would not be reached by
    // this loop.
    for (int index = 0; index <= static_cast<int>(AnimatedProperty::Active); ++index) {
        const auto property = static_cast<AnimatedProperty>(index);
        const std::optional<NamedProperty> named = ParseProperty(PropertyName(property));
        ASSERT_TRUE(named) << index;
        EXPECT_EQ(named->property, property);
        // A name without a slot number means slot 0.
        EXPECT_EQ(named->materialSlot, 0u);
    }
    // Besides the two names that are read, one with a slot of two digits, the list holds near
    // misses: an empty or non-numeric slot, a missing dot, an unknown channel, and a slot on a
    // property that takes none.
    const struct {
        const char* name;
        bool known;
        AnimatedProperty property;
        size_t slot;
    } cases[] = {{"material[4].a", true, AnimatedProperty::MaterialA, 4},
                 {"material[12].r", true, AnimatedProperty::MaterialR, 12},
                 {"material[].a", false, {}, 0},
                 {"material[4]a", false, {}, 0},
                 {"material[x].a", false, {}, 0},
                 {"material[1].alpha", false, {}, 0},
                 {"color[1].a", false, {}, 0},
                 {"localScale.w", false, {}, 0}};
    for (const auto& each : cases) {
        const std::optional<NamedProperty> named = ParseProperty(each.name);
        EXPECT_EQ(named.has_value(), each.known) << each.name;
        // A wrong answer is already reported above. Going on would read an empty optional, or
        // compare the filler values of a name that should be unknown.
        if (!named || !each.known) continue;
        EXPECT_EQ(named->property, each.property) << each.name;
        EXPECT_EQ(named->materialSlot, each.slot) << each.name;
    }
}

} // namespace

// An animator that keeps its clip's targets between frames finds, after each change of the
// tree below it, the object Transform::Find finds then (or none), and writes only that one.
struct KeptTargetCase {
    const char* what;
    // Changes the tree after the animator has found its targets. It gets the world for creating
    // and destroying objects and the root for finding them.
    std::function<void(World&, GameObject& root)> change;
};

// GoogleTest finds this function by its name and prints the case's description in its messages
// instead of raw bytes.
void PrintTo(const KeptTargetCase& kept, std::ostream* out) {
    *out << kept.what;
}

class KeptTargetTest : public ::testing::TestWithParam<KeptTargetCase> {};

// The path must lead to an object, as the result of Find is used without a check. Where names
// repeat, it gives the one Find comes to first.
GameObject* Child(GameObject& parent, const char* name) {
    return parent.transform->Find(name)->gameObject;
}

TEST_P(KeptTargetTest, AfterTheTreeChangesTheCurveWritesWhatFindFinds) {
    World world;
    HeadlessDriver driver{world, 0.25f};
    // Two arms of one name; only the second has a hand, so the path "Arm/Hand" passes over
    // the first.
    GameObject* root = world.CreateGameObject("Model");
    GameObject* firstArm = world.CreateGameObject("Arm", root->transform);
    world.CreateGameObject("Finger", firstArm->transform);
    GameObject* secondArm = world.CreateGameObject("Arm", root->transform);
    world.CreateGameObject("Hand", secondArm->transform);
    world.CreateGameObject("Body", root->transform);
    // A second tree outside the animator's model, to which a target can be moved.
    world.CreateGameObject("Elsewhere");
    auto controller = std::make_shared<AnimatorController>();
    // Both curves run from 0 to 100, so they can never write the -1 that marks untouched objects
    // below.
    controller->AddState({"Grow", std::make_shared<const AnimationClip>(
                                      "Grow", 1,
                                      std::vector<AnimationBinding>{
                                          Line("Arm/Hand", AnimatedProperty::LocalPositionX, 0, 100),
                                          Line("Body", AnimatedProperty::LocalPositionY, 0, 100)})});
    root->AddComponent<Animator>(controller);
    driver.Step(); // the clip's targets are found and kept

    // The change comes between two steps, when the animator already holds its targets from the
    // first one.
    GetParam().change(world, *root);
    driver.Step(); // end of frame: destroyed objects are gone
    // Collected only after that step, so the list has no pointers to destroyed objects. It covers
    // both trees, so a write to an object that has left the model is seen too.
    std::vector<GameObject*> everything;
    for (const Transform* top : {root->transform, world.Find("Elsewhere")->transform}) {
        // An explicit stack instead of recursion: take one object off, note it, put its children
        // on.
        std::vector<const Transform*> open{top};
        while (!open.empty()) {
            const Transform* at = open.back();
            open.pop_back();
            everything.push_back(at->gameObject);
            for (const Transform* child : at->Children())
                open.push_back(child);
        }
    }
    // Marks every object before the step that is judged. Whatever no longer has -1 on an axis
    // afterwards was written by the animator.
    for (GameObject* object : everything)
        object->transform->SetLocalPosition({-1, -1, 0});
    driver.Step();

    // Looked up anew after the change; null means that the path leads nowhere now and nothing may
    // be written for it.
    const Transform* hand = root->transform->Find("Arm/Hand");
    const Transform* body = root->transform->Find("Body");
    for (GameObject* object : everything) {
        const Vector3 place = object->transform->LocalPosition();
        // Compares two yes-or-no answers, so it fails both when the right object was not written
        // and when a wrong one was. The hand's curve shows on x and the body's on y, which keeps
        // the two apart.
        EXPECT_EQ(place.x != -1, hand != nullptr && object == hand->gameObject) << object->name;
        EXPECT_EQ(place.y != -1, body != nullptr && object == body->gameObject) << object->name;
    }
}

// The first case changes nothing and shows that the check holds on an undisturbed tree. The others
// rename, move, destroy or add objects so that a kept target may no longer be the one Find gives.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptTargetTest,
    ::testing::Values(
        KeptTargetCase{"nothing", [](World&, GameObject&) {}},
        KeptTargetCase{"the target renamed",
                       [](World&, GameObject& root) { Child(root, "Body")->name = "Torso"; }},
        KeptTargetCase{"another renamed to the target's name",
                       [](World&, GameObject& root) {
                           Child(root, "Body")->name = "Torso";
                           // Find gives the first arm here. It becomes the new Body, while the
                           // second arm still leads to the hand.
                           Child(root, "Arm")->name = "Body";
                       }},
        KeptTargetCase{"an earlier sibling renamed to a name on the path",
                       [](World&, GameObject& root) { Child(root, "Arm/Finger")->name = "Hand"; }},
        KeptTargetCase{"a name on the way renamed",
                       [](World&, GameObject& root) {
                           // Child 1 is the second arm, the only one with a hand. Without its name
                           // the path finds nothing, though the hand itself has not changed.
                           root.transform->GetChild(1)->gameObject->name = "Leg";
                       }},
        KeptTargetCase{"the target re-parented out of the tree",
                       [](World& world, GameObject& root) {
                           // The hand lives on outside the model and must not be written any more.
                           Child(root, "Arm/Hand")->transform->SetParent(world.Find("Elsewhere")->transform);
                       }},
        KeptTargetCase{"the target moved under the other arm",
                       [](World&, GameObject& root) {
                           // The same object stays the target, now reached through the first arm.
                           Child(root, "Arm/Hand")->transform->SetParent(root.transform->GetChild(0));
                       }},
        KeptTargetCase{"the target destroyed",
                       [](World& world, GameObject& root) { world.Destroy(Child(root, "Body")); }},
        KeptTargetCase{"the target destroyed and made again",
                       [](World& world, GameObject& root) {
                           world.Destroy(Child(root, "Arm/Hand"));
                           // The new hand is made under the first arm before the frame ends, and
                           // destroyed objects go only at its end. After that step the path must
                           // lead to the new object and not to the old pointer.
                           world.CreateGameObject("Hand", root.transform->GetChild(0));
                       }},
        KeptTargetCase{"a sibling of the same name put before it",
                       [](World& world, GameObject& root) {
                           // The old body is still there with its name unchanged, but the new one
                           // now comes first and is the one Find gives.
                           world.CreateGameObject("Body", root.transform)->transform->SetAsFirstSibling();
                       }}));

// A state that holds its last key writes it again only where something else has changed it.
TEST_F(AnimationClipTest, AHeldLastKeyIsWrittenBackOverAnotherWrite) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(
        {"Squash",
         std::make_shared<const AnimationClip>("Squash", 0.5f,
                                               std::vector<AnimationBinding>{
                                                   Line("Body", AnimatedProperty::LocalScaleY, 1, 0.5f, 0.5f)}),
         1, false});
    auto* animator = root->AddComponent<Animator>(controller);
    // Four steps are 1 s, twice the clip's length, so the state is already holding its last key.
    driver.Step(4);
    ASSERT_TRUE(animator->IsFinished());
    EXPECT_FLOAT_EQ(body->transform->LocalScale().y, 0.5f);
    body->transform->SetLocalScale({2, 2, 2});
    driver.Step();
    // Only y has a curve and goes back to 0.5; x and z keep the 2 the other write gave them.
    EXPECT_EQ(body->transform->LocalScale(), Vector3(2, 0.5f, 2));
}

// A looping state's clip time is fmod(time, length), bit for bit, as the state goes on
// counting passes, at irregular steps, and when it starts again from 0 after many passes.
TEST(AnimatorLoopTest, TheLoopTimeIsExactlyTheRemainderAfterWholePasses) {
    // Lengths such as 0.3 and a third have no exact float form, so a loop time kept by repeated
    // subtraction could drift away from fmod.
    for (const float length : {1.0f, 0.5f, 0.3f, 0.7f, 1.0f / 3}) {
        World world;
        GameObject* root = world.CreateGameObject("Model");
        auto controller = std::make_shared<AnimatorController>();
        // The curve's value is the clip time itself.
        controller->AddState({"Loop", std::make_shared<const AnimationClip>(
                                          "Loop", length,
                                          std::vector<AnimationBinding>{
                                              Line("", AnimatedProperty::LocalPositionX, 0, length, length)})});
        // A state without a clip, there only so that the loop can be left and entered again. The
        // one bool drives both transitions: true leads out, false leads back.
        controller->AddState({"Other", 1.0f});
        controller->AddParameter("Other");
        controller->AddTransition({"", "Other", "Other"});
        controller->AddTransition({"", "Loop", "Other", false});
        auto* animator = root->AddComponent<Animator>(controller);
        // The expected value goes through the same curve as the animator's, so rounding in the
        // curve is alike on both sides and only a different clip time can make them differ.
        const AnimationCurve& curve = controller->States()[0].motion->Bindings()[0].curve;
        // Steps shorter than a pass, of exactly one, of two and of a hundred passes. Forty rounds
        // go through the nine steps more than four times, so the order of small and large ones
        // repeats at ever later times.
        const float steps[] = {1 / 60.0f, 0.1f, length, 2 * length, 0.37f, 7.25f, 1 / 30.0f, 100 * length, 0.013f};
        for (int round = 0; round < 40; ++round) {
            if (round == 30) { // out and back: the time starts again from 0
                animator->SetBool("Other", true);
                // A step of no time takes the transition out without moving the clock. The round's
                // own step below then takes the way back.
                animator->Step(0);
                animator->SetBool("Other", false);
            }
            animator->Step(steps[round % std::size(steps)]);
            const float passes = animator->GetCurrentStateInfo().normalizedTime;
            // The normalized time counts whole passes and a fraction: with length 0.5, a value of
            // 2.5 is 1.25 s, which leaves 0.25 s after two passes.
            const float expected =
                curve.Evaluate(std::clamp(std::fmod(passes * length, length), 0.0f, length));
            ASSERT_EQ(root->transform->LocalPosition().x, expected) << "length " << length << ", round " << round;
        }
    }
}

// What an animator writes through what it keeps between frames is, bit for bit, what a fresh
// sample of its clip at the same time writes into a twin model: in a loop, while holding the
// last key, after other writes over the clip's values, with a rotation keyed on one axis only
// (the others read back through Euler angles) and on all three, with a curve without keys and
// with two curves on one axis.
TEST(AnimatorKeptSampleTest, WritesWhatAFreshSampleWritesIntoATwin) {
    // The looping run tests wrapping round; the other spends most of its rounds holding the last
    // key.
    for (const bool loop : {true, false}) {
        World world;
        auto clip = std::make_shared<const AnimationClip>(
            "Wobble", 0.6f,
            std::vector<AnimationBinding>{
                {"Body", AnimatedProperty::LocalRotationZ,
                 AnimationCurve({{0, 0, KeyShape::Smooth}, {0.3f, 37, KeyShape::Bezier, 0, 20}, {0.6f, 5}})},
                {"Body", AnimatedProperty::LocalScaleY, AnimationCurve({{0, 1, KeyShape::Smooth}, {0.6f, 0.7f}})},
                {"Body/Eye", AnimatedProperty::LocalPositionX, AnimationCurve({{0, 0}, {0.2f, 1, KeyShape::Step}, {0.6f, 2}})},
                {"Body/Eye", AnimatedProperty::LocalRotationX, AnimationCurve({{0, 10}, {0.6f, 20}})},
                // Keyed at the same times, in shapes of two kinds.
                {"Body/Eye", AnimatedProperty::LocalRotationY, AnimationCurve({{0, 0, KeyShape::Smooth}, {0.6f, -30}})},
                {"Body/Eye", AnimatedProperty::LocalRotationZ, AnimationCurve({{0, 5, KeyShape::Smooth}, {0.6f, 9}})},
                {"", AnimatedProperty::LocalPositionY, AnimationCurve({{0, 0}, {0.6f, 3}})},
                // A curve without keys (it writes 0), and a second curve on an axis already
                // keyed (the later one wins).
                {"Body", AnimatedProperty::LocalScaleX, AnimationCurve()},
                {"Body", AnimatedProperty::LocalRotationZ, AnimationCurve({{0, -8, KeyShape::Smooth}, {0.6f, 8}})}});
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState({"Wobble", clip, 1, loop});
        // Index 0 is the model the animator drives, index 1 the twin that is sampled directly.
        std::array<GameObject*, 2> bodies{};
        std::array<GameObject*, 2> roots{};
        for (size_t i = 0; i < 2; ++i) {
            roots[i] = world.CreateGameObject("Model");
            bodies[i] = world.CreateGameObject("Body", roots[i]->transform);
            // The body is tilted about x and y, but the clip keys only z. The other two angles
            // must be read back from the rotation, and both models start from the same ones so
            // that rounding builds up alike.
            bodies[i]->transform->SetLocalEulerAngles({30, 40, 0});
            world.CreateGameObject("Eye", bodies[i]->transform);
        }
        auto* animator = roots[0]->AddComponent<Animator>(controller);
        // One run through the six steps is about 1.01 s against a clip of 0.6 s, so the state that
        // does not loop reaches its end in the fifth round.
        const float steps[] = {1 / 60.0f, 0.05f, 0.31f, 1 / 30.0f, 0.6f, 0.002f};
        for (int round = 0; round < 60; ++round) {
            if (round == 40) { // other writes over what the clip holds
                // Both models get the same foreign values, so an animator that skips writing a
                // held key would leave its model different from the twin.
                for (size_t i = 0; i < 2; ++i) {
                    bodies[i]->transform->SetLocalScale({1, 5, 1});
                    bodies[i]->transform->GetChild(0)->SetLocalEulerAngles({1, 2, 3});
                    roots[i]->transform->SetLocalPosition({0, 9, 0});
                }
            }
            animator->Step(steps[round % std::size(steps)]);
            const AnimatorStateInfo info = animator->GetCurrentStateInfo();
            // The clip time is worked out from the public state: at 1.5 passes it is 0.9 s, which
            // the loop turns into about 0.3 s and the holding state clamps to 0.6 s.
            float time = info.normalizedTime * clip->Length();
            if (loop) time = std::fmod(time, clip->Length());
            const float at = std::clamp(time, 0.0f, clip->Length());
            clip->Sample(*roots[1], at);
            // The values themselves, besides the twin's.
            const std::vector<AnimationBinding>& curves = clip->Bindings();
            // Checked against the curves too, so an error that both models share does not go
            // unseen. The numbers 1, 2 and 6 are places in the clip's list above and must follow
            // if bindings are put in before them.
            ASSERT_EQ(bodies[0]->transform->LocalScale().y, curves[1].curve.Evaluate(at)) << round;
            ASSERT_EQ(bodies[0]->transform->GetChild(0)->LocalPosition().x, curves[2].curve.Evaluate(at)) << round;
            ASSERT_EQ(roots[0]->transform->LocalPosition().y, curves[6].curve.Evaluate(at)) << round;
            for (const char* path : {"", "Body", "Body/Eye"}) {
                // The empty path stands for the model's root and is taken directly, without Find.
                const Transform* kept = *path ? roots[0]->transform->Find(path) : roots[0]->transform;
                const Transform* fresh = *path ? roots[1]->transform->Find(path) : roots[1]->transform;
                const Quaternion a = kept->LocalRotation();
                const Quaternion b = fresh->LocalRotation();
                ASSERT_EQ(kept->LocalPosition(), fresh->LocalPosition()) << path << " round " << round;
                ASSERT_EQ(kept->LocalScale(), fresh->LocalScale()) << path << " round " << round;
                // Compared part by part with no tolerance: even the same rotation with all signs
                // turned would count as a difference.
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << path << " round " << round;
            }
        }
    }
}
