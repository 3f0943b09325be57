#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

AnimationBinding Line(std::string path, AnimatedProperty property, float from, float to, float length = 1) {
    return {std::move(path), property, AnimationCurve({{0, from}, {length, to}})};
}

// A model with a body, a picture in a group and a child switched by the clip.
struct AnimationClipTest : ::testing::Test {
    World world;
    HeadlessDriver driver{world, 0.25f};
    GameObject* root = world.CreateGameObject("Model");
    GameObject* body = world.CreateGameObject("Body", root->transform);
    GameObject* picture = world.CreateGameObject("Picture", body->transform);
    std::shared_ptr<Material> shared = std::make_shared<Material>("Skin", Color(1, 1, 1, 1));
    std::shared_ptr<Material> eyes = std::make_shared<Material>("Eyes", Color(1, 1, 1, 1));

    AnimationClipTest() {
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
    controller->AddState({"Loop", rise}).AddState({"Once", rise, 2.0f, false});
    auto* animator = root->AddComponent<Animator>(controller);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Rise"), 1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 1);

    const auto height = [&] { return body->transform->LocalPosition().y; };
    driver.Step();
    EXPECT_FLOAT_EQ(height(), 1);
    driver.Step(4);
    EXPECT_FLOAT_EQ(height(), 1) << "1.25 s into a 1 s loop";

    animator->Play("Once");
    EXPECT_FLOAT_EQ(height(), 0) << "playing writes the clip's start";
    driver.Step(); // twice as fast
    EXPECT_FLOAT_EQ(height(), 2);
    driver.Step(3);
    EXPECT_FLOAT_EQ(height(), 4);
    EXPECT_TRUE(animator->IsFinished());
}

TEST(AnimatedPropertyTest, NamesReadBackAndMaterialSlotsAreNumbered) {
    for (int index = 0; index <= static_cast<int>(AnimatedProperty::Active); ++index) {
        const auto property = static_cast<AnimatedProperty>(index);
        const std::optional<NamedProperty> named = ParseProperty(PropertyName(property));
        ASSERT_TRUE(named) << index;
        EXPECT_EQ(named->property, property);
        EXPECT_EQ(named->materialSlot, 0u);
    }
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
        if (!named || !each.known) continue;
        EXPECT_EQ(named->property, each.property) << each.name;
        EXPECT_EQ(named->materialSlot, each.slot) << each.name;
    }
}

} // namespace
