/*
 * Checks the effects manager: it loads its templates when it is created, then places clones of
 * them that vanish after a fixed lifetime. Time is measured in whole frames from the start of the
 * test, and each lifetime is checked one frame before and one frame after its end. One-shot
 * effects are found among the root objects by name, while fires are found as children of the
 * manager. Templates must be registered before the manager is made, since a missing one is logged
 * and its effect skipped.
 */
#include "fx/FXMananger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "scene/FxTemplates.h"
#include "support/GameTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

class FXManangerTest : public GameTesting::GameTest {
protected:
    FXMananger* MakeManager(Vector3 position = {}) {
        GameObject* object = Make("FX");
        object->transform->SetPosition(position);
        return object->AddComponent<FXMananger>();
    }

    // Steps on to `seconds` of game time since the test began.
    void RunTo(float seconds) {
        // Rounds to the nearest frame counted from the start of the test, so rounding does not add
        // up over several calls. Times must not go backwards, and a test that steps by other means
        // would put the count out.
        const int target = static_cast<int>(std::lround(seconds / driver.StepSeconds()));
        Step(target - frames);
        frames = target;
    }
    float Frame() const { return driver.StepSeconds(); }

    // Sees root objects only, so effects placed under another object have to be looked for there.
    std::vector<GameObject*> Roots(std::string_view name) const {
        std::vector<GameObject*> found;
        for (GameObject* root : world.RootObjects())
            if (root->name == name) found.push_back(root);
        return found;
    }

    // How many frames RunTo has stepped so far.
    int frames = 0;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(FXManangerTest, FirstManagerIsTheInstanceAndLoadsEveryTemplate) {
    RegisterFxTemplates(world);
    FXMananger* first = MakeManager();
    // A second manager must not take over as the instance.
    MakeManager();

    EXPECT_EQ(FXMananger::Instance(), first);
    EXPECT_EQ(first->GetIce(), world.resources.LoadTemplate(Constant::Prefab_Ice));
    EXPECT_EQ(first->GetIceEnd(), world.resources.LoadTemplate(Constant::Prefab_IceEnd));
    EXPECT_EQ(first->GetFire(), world.resources.LoadTemplate(Constant::Prefab_Fire));
    EXPECT_EQ(first->GetLightningStar(), world.resources.LoadTemplate(Constant::Prefab_LightningStar));
    // These three have no getter in use here, so the fields are checked directly.
    for (const auto& loaded : {first->iceStart, first->fireStart, first->bomb})
        EXPECT_TRUE(loaded);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

// The name serves both as the last part of the template's path and as the name by which the clone
// is found.
struct OneShot {
    const char* name;
    std::function<void(FXMananger&, Vector3)> play;
    float lifetime;
    bool placedAtPosition; // else where the template places it
};

void PrintTo(const OneShot& effect, std::ostream* out) {
    *out << effect.name;
}

class FXManangerOneShotTest : public FXManangerTest, public ::testing::WithParamInterface<OneShot> {};

TEST_P(FXManangerOneShotTest, ClonePlacedThenDestroyedAfterItsLifetime) {
    const OneShot& effect = GetParam();
    RegisterFxTemplates(world);
    FXMananger* manager = MakeManager();
    const Vector3 pos{1.5f, 0.25f, -2};

    effect.play(*manager, pos);
    std::vector<GameObject*> clones = Roots(effect.name);
    ASSERT_EQ(clones.size(), 1u);
    // AddIceStart takes no position, so its clone is expected where the template stands; the
    // others must be at the position passed in.
    const Vector3 templatePlace =
        world.resources.LoadTemplate(std::string("Prefabs/FX/") + effect.name)->transform->Position();
    ExpectNear(clones[0]->transform->Position(), effect.placedAtPosition ? pos : templatePlace);

    // The effect began before the first frame, so its lifetime counts from zero. The frame left on
    // either side absorbs rounding of the end time.
    RunTo(effect.lifetime - Frame());
    EXPECT_EQ(Roots(effect.name).size(), 1u);
    RunTo(effect.lifetime + Frame());
    EXPECT_TRUE(Roots(effect.name).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Effects, FXManangerOneShotTest,
    ::testing::Values(OneShot{"IceStart", [](FXMananger& fx, Vector3) { fx.AddIceStart(); }, 6.0f, false},
                      OneShot{"FireStart", [](FXMananger& fx, Vector3 pos) { fx.AddFireStart(pos); }, 2.0f,
                              true},
                      OneShot{"Bomb", [](FXMananger& fx, Vector3 pos) { fx.AddBomb(pos); }, 2.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FXManangerTest, TwoBombsInQuickSuccessionEachLastTheirOwnLifetime) {
    RegisterFxTemplates(world);
    FXMananger* manager = MakeManager();

    // Each clone needs its own countdown: the first bomb ends at 2.5 s and the second, begun at
    // 0.5 s, at 3.0 s. The position of the one left shows that the older bomb went first.
    manager->AddBomb({1, 0, 0});
    RunTo(0.5f);
    manager->AddBomb({-1, 0, 0});
    ASSERT_EQ(Roots("Bomb").size(), 2u);

    RunTo(2.5f - Frame());
    EXPECT_EQ(Roots("Bomb").size(), 2u);
    RunTo(2.5f + Frame());
    std::vector<GameObject*> left = Roots("Bomb");
    ASSERT_EQ(left.size(), 1u);
    ExpectNear(left[0]->transform->Position(), {-1, 0, 0});

    RunTo(3.0f - Frame());
    EXPECT_EQ(Roots("Bomb").size(), 1u);
    RunTo(3.0f + Frame());
    EXPECT_TRUE(Roots("Bomb").empty());
}

TEST_F(FXManangerTest, AddFireWaitsThenBurnsUnderTheManagerAtTheWorldPosition) {
    RegisterFxTemplates(world);
    // The manager stands away from the origin to tell world from local coordinates: a position
    // taken as local would put the fire at (12, 1, 0) instead of (2, 1, 0).
    FXMananger* manager = MakeManager({10, 0, 0});
    const Vector3 pos{2, 1, 0};

    manager->AddFire(pos, 0.5f);
    RunTo(0.5f - Frame());
    // During the delay there must be no fire at all, not even an inactive one, since the child
    // count would include it.
    EXPECT_EQ(manager->transform->ChildCount(), 0);

    RunTo(0.5f + Frame());
    ASSERT_EQ(manager->transform->ChildCount(), 1);
    GameObject* fire = manager->transform->GetChild(0)->gameObject;
    EXPECT_EQ(fire->name, "Fire");
    ExpectNear(fire->transform->Position(), pos);

    // The 2.8 s start when the fire appears, not when AddFire is called, so it is gone at 3.3 s.
    RunTo(0.5f + 2.8f - Frame());
    EXPECT_EQ(manager->transform->ChildCount(), 1);
    RunTo(0.5f + 2.8f + Frame());
    EXPECT_EQ(manager->transform->ChildCount(), 0);
}

TEST_F(FXManangerTest, MissingTemplatesAreLoggedInLoadOrderAndTheirEffectsSkipped) {
    // No templates are registered, so all seven loads fail as the component is added.
    FXMananger* manager = MakeManager();

    std::vector<std::string> errors;
    for (const Engine::LogEntry& entry : Engine::Log::Captured())
        if (entry.level == Engine::LogLevel::Error) errors.push_back(entry.text);
    // Compares the whole list, so the order of loading counts as well as the texts.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"预设读取失败:Prefabs/FX/IceStart", "预设读取失败:Prefabs/FX/Ice",
                                        "预设读取失败:Prefabs/FX/IceEnd", "预设读取失败:Prefabs/FX/FireStart",
                                        "预设读取失败:Prefabs/FX/Fire", "预设读取失败:Prefabs/FX/Bomb",
                                        "预设读取失败:Prefabs/FX/LightningStar"}));
    EXPECT_EQ(manager->GetFire(), nullptr);

    // Taken after the manager exists, so that any object the calls below create would raise the
    // count.
    const size_t objectsBefore = world.ObjectCount();
    manager->AddIceStart();
    manager->AddFireStart({});
    manager->AddBomb({});
    manager->AddFire({}, 0.5f);
    // Runs past the 0.5 s delay, so the postponed fire also meets its missing template before the
    // count is checked.
    RunTo(1.0f);
    EXPECT_EQ(world.ObjectCount(), objectsBefore);
    EXPECT_EQ(manager->transform->ChildCount(), 0);
}

} // namespace
