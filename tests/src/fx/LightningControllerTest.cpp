/*
 * Checks how a lightning strike between two balls is delayed, placed and removed. AddLightning
 * books the strike; once the delay is over a bolt appears as a child of the controller and the
 * target's lightningStar is set, and two seconds later the bolt goes. The tests move time on with
 * RunTo and count the bolts, also for overlapping strikes, for balls destroyed along the way, and
 * for a template that is missing or has no effect on it.
 */
#include "fx/LightningController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LightningBolt.h"
#include "fx/FXMananger.h"
#include "scene/FxTemplates.h"
#include "scene/LightningTemplate.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Nodes::NumberNode;

class LightningControllerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterFxTemplates(world);
        Make("FX")->AddComponent<FXMananger>();
        GameObject* view = Make("Main Camera");
        // The bolt's effect is expected to use the main camera, so this one has to carry that tag.
        view->tag = std::string(Engine::Camera::kMainCameraTag);
        mainCamera = view->AddComponent<Engine::Camera>();
        source = ChainTesting::MakeBall(world, 9, 0);
        source->transform->SetPosition({1, 0, 2});
        target = ChainTesting::MakeBall(world, 8, 0);
        target->transform->SetPosition({3, 0, 2});
    }

    // Not part of SetUp, because the controller reports a missing template as soon as it is made.
    // Each test must settle the template first.
    LightningController* MakeController() { return Make("Lightning")->AddComponent<LightningController>(); }

    // Steps on to `seconds` of game time since the test began.
    void RunTo(float seconds) {
        const int frame = static_cast<int>(std::lround(seconds / driver.StepSeconds()));
        Step(frame - frames);
        frames = frame;
    }

    static int Bolts(const LightningController& controller) { return controller.transform->ChildCount(); }

    Engine::Camera* mainCamera = nullptr;
    NumberNode* source = nullptr;
    NumberNode* target = nullptr;
    int frames = 0;
};

TEST_F(LightningControllerTest, StrikeShowsTheBoltAfterItsDelayAndRemovesItTwoSecondsLater) {
    BuildLightningTemplate(world);
    LightningController* controller = MakeController();
    EXPECT_EQ(LightningController::Instance(), controller);

    controller->AddLightning(source->gameObject, target->gameObject, 0.3f);
    // The checks keep 0.02 s away from the expected moments, 0.3 s and 2.3 s, to leave room for
    // rounding to frames.
    RunTo(0.28f);
    EXPECT_EQ(Bolts(*controller), 0);
    EXPECT_FALSE(target->lightningStar);

    RunTo(0.32f);
    ASSERT_EQ(Bolts(*controller), 1);
    EXPECT_TRUE(target->lightningStar);
    GameObject* bolt = controller->transform->GetChild(0)->gameObject;
    // The bolt sits half a unit above the source, which is at (1, 0, 2).
    EXPECT_TRUE(Near(bolt->transform->Position(), {1, 0.5f, 2}));
    Engine::LightningBolt* effect = controller->LastBolt();
    ASSERT_EQ(effect, bolt->GetComponent<Engine::LightningBolt>());
    EXPECT_EQ(effect->camera.Get(), mainCamera);
    EXPECT_EQ(effect->startObject.Get(), source->gameObject);
    EXPECT_EQ(effect->endObject.Get(), target->gameObject);

    RunTo(2.28f);
    EXPECT_EQ(Bolts(*controller), 1);
    RunTo(2.32f);
    EXPECT_EQ(Bolts(*controller), 0);
    // LastBolt turns null once its bolt is gone, so a caller has to check it before use.
    EXPECT_EQ(controller->LastBolt(), nullptr);
}

TEST_F(LightningControllerTest, StrikesOverlapEachWithItsOwnBolt) {
    BuildLightningTemplate(world);
    LightningController* controller = MakeController();
    NumberNode* second = ChainTesting::MakeBall(world, 8, 0);

    controller->AddLightning(source->gameObject, target->gameObject, 0);
    controller->AddLightning(source->gameObject, second->gameObject, 0.1f);
    RunTo(0.15f);
    EXPECT_EQ(Bolts(*controller), 2);
    EXPECT_EQ(controller->LastBolt()->endObject.Get(), second->gameObject);
    // The first bolt ends at about 2.0 s and the second at about 2.1 s, so at 2.05 s one is left.
    RunTo(2.05f);
    EXPECT_EQ(Bolts(*controller), 1);
}

TEST_F(LightningControllerTest, BallDestroyedBeforeTheStrikeLeavesNothingToStrike) {
    BuildLightningTemplate(world);
    LightningController* controller = MakeController();

    controller->AddLightning(source->gameObject, target->gameObject, 0.2f);
    // The strike is already booked but still waiting. When its delay ends it must notice that the
    // target is gone and make no bolt.
    world.Destroy(target->gameObject);
    RunTo(0.5f);
    EXPECT_EQ(Bolts(*controller), 0);
}

TEST_F(LightningControllerTest, BallDestroyedWhileTheBoltShowsLeavesTheBoltToItsTime) {
    BuildLightningTemplate(world);
    LightningController* controller = MakeController();

    controller->AddLightning(source->gameObject, target->gameObject, 0);
    RunTo(1.0f);
    // The bolt is halfway through its two seconds. Its removal goes by time alone, so losing the
    // target must neither end it early nor keep it longer.
    world.Destroy(target->gameObject);
    RunTo(1.5f);
    EXPECT_EQ(Bolts(*controller), 1);
    RunTo(2.1f);
    EXPECT_EQ(Bolts(*controller), 0);
}

TEST_F(LightningControllerTest, MissingTemplateIsLoggedAndStrikesDoNothing) {
    LightningController* controller = MakeController();
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error,
                                         "预设读取失败:" + std::string(Constant::Prefab_Lightning)),
              1);

    controller->AddLightning(source->gameObject, target->gameObject, 0.1f);
    RunTo(0.5f);
    EXPECT_EQ(Bolts(*controller), 0);
    // The mark on the target goes together with a bolt: where none can be made, the ball stays
    // unmarked.
    EXPECT_FALSE(target->lightningStar);
}

TEST_F(LightningControllerTest, BoltWithoutItsEffectIsStillPlacedAndRemoved) {
    // This template carries no LightningBolt. Placing and removing the bolt must work without one,
    // while LastBolt has no effect to return and stays null.
    world.resources.RegisterTemplate(std::string(Constant::Prefab_Lightning), world.CreateTemplate("Plain"));
    LightningController* controller = MakeController();

    controller->AddLightning(source->gameObject, target->gameObject, 0);
    RunTo(0.1f);
    ASSERT_EQ(Bolts(*controller), 1);
    EXPECT_TRUE(Near(controller->transform->GetChild(0)->Position(), {1, 0.5f, 2}));
    EXPECT_EQ(controller->LastBolt(), nullptr);
    RunTo(2.1f);
    EXPECT_EQ(Bolts(*controller), 0);
}

} // namespace
