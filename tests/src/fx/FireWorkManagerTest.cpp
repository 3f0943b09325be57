/*
 * Checks when a firework appears under its manager, when it goes again, and what happens if its
 * template was never registered. Each test makes the manager itself, because the template has to
 * be registered, or left out, before the manager exists. Game time then moves on through RunTo,
 * and the manager's child count tells whether a firework is showing.
 */
#include "fx/FireWorkManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "scene/FxTemplates.h"
#include "support/GameTest.h"

namespace {

using Engine::Vector3;

class FireWorkManagerTest : public GameTesting::GameTest {
protected:
    FireWorkManager* MakeManager() {
        Engine::GameObject* object = Make("FireWork");
        object->transform->SetPosition({0, 0, 5});
        return object->AddComponent<FireWorkManager>();
    }

    // Steps on to `seconds` of game time since the test began.
    void RunTo(float seconds) {
        // Targets count from the start of the test, so rounding to whole frames does not add up
        // over several calls.
        const int target = static_cast<int>(std::lround(seconds / driver.StepSeconds()));
        Step(target - frames);
        frames = target;
    }
    float Frame() const { return driver.StepSeconds(); }

    int frames = 0;
};

TEST_F(FireWorkManagerTest, ShowsAMomentAfterTheStartAndGoesThreeSecondsLater) {
    RegisterFxTemplates(world);
    FireWorkManager* manager = MakeManager();
    // The second manager must not replace the first as the instance.
    MakeManager();
    ASSERT_EQ(FireWorkManager::Instance(), manager);

    manager->StartFireWork();
    // One frame before and one after 0.2 s bracket the appearance.
    RunTo(0.2f - Frame());
    EXPECT_EQ(manager->transform->ChildCount(), 0);

    RunTo(0.2f + Frame());
    ASSERT_EQ(manager->transform->ChildCount(), 1);
    Engine::Transform* firework = manager->transform->GetChild(0);
    EXPECT_EQ(firework->gameObject->name, "hua");
    const Vector3 templatePlace = manager->fireObj->transform->LocalPosition();
    EXPECT_EQ(firework->LocalPosition(), templatePlace);

    RunTo(3.2f - Frame());
    EXPECT_EQ(manager->transform->ChildCount(), 1);
    RunTo(3.2f + Frame());
    EXPECT_EQ(manager->transform->ChildCount(), 0);
}

TEST_F(FireWorkManagerTest, MissingTemplateIsLoggedAndShowsNothing) {
    FireWorkManager* manager = MakeManager();
    // The error is already logged before any firework is asked for.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "预设读取失败:Prefabs/FX/hua"), 1);

    manager->StartFireWork();
    RunTo(1.0f);
    EXPECT_EQ(manager->transform->ChildCount(), 0);
}

} // namespace
