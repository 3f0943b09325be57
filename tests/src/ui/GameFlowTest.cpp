// The whole round of a level through the canvas: the start tap, a win or a loss, the result
// panel at its moment, and its button starting the next round; the settings panel holding the
// chain and the cannon while it is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "frame/GameData.h"
#include "levels/LoadCellData.h"
#include "scene/PlayScene.h"
#include "support/GameTest.h"
#include "ui/CanvasManager.h"
#include "ui/PanelMotion.h"

namespace {

using Controllers::CanonController;
using Engine::GameObject;
using Engine::Vector3;
using Nodes::NodeManager;
using States::Game::GameState;
using States::Game::GameStateManager;

// Three levels of a few 2s that rush in and then creep.
CellData CreepingLevels() {
    CellData table;
    // The win test climbs from level 1 to level 3, so the table holds a row for each of them.
    for (int level = 1; level <= 3; ++level) {
        CellData::Item& row = table.m_Items.emplace_back();
        row.levNo = level;
        // With data_2 and startAmount both 3, a fully dealt chain has three balls, the count the
        // settings test waits for.
        row.data_2 = 3;
        row.startAmount = 3;
        row.initDistance = 1;
        row.startSpeed = 3;
    }
    return table;
}

// One level whose many balls rush to the end of the path.
CellData RushingLevel() {
    CellData table;
    CellData::Item& row = table.m_Items.emplace_back();
    // Forty balls at five times the start speed of the creeping levels bring the loss within the
    // 20 seconds its test allows.
    row.data_2 = 40;
    row.startAmount = 40;
    row.initDistance = 1;
    row.startperiod = 0.05f;
    row.startSpeed = 15;
    return table;
}

// The play scene, for the levels of `table`, through its first frame.
class GameFlowTest : public GameTesting::GameTest {
protected:
    // Takes the table by value and moves it into the scene, so a test can pass a temporary. The
    // pointers kept below are borrowed from the scene, and they are null until this has run, so
    // each test calls it first.
    void Build(CellData table) {
        world.System<Engine::InputSystem>().SetSource(input);
        const PlayScene::Objects scene = PlayScene::Build(world, std::move(table));
        camera = scene.mainCamera;
        canvas = scene.canvas;
        loader = scene.loader;
        canon = scene.canon;
        Step();
    }

    void Tap(Engine::Vector2 screen) {
        input->Tap(screen.x, screen.y);
        Step(2);
    }
    void Tap(const Engine::Component& control) {
        Tap(control.gameObject->GetComponent<Engine::RectTransform>()->ScreenRect().Center());
    }
    void TapToStart() {
        // The point follows the screen's size: on a screen of 1080 by 1920 it is (540, 640).
        Tap(Engine::Vector2(Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 3.0f));
        // A failed ASSERT leaves this helper only; the test that called it carries on.
        ASSERT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    }

    // A point of the floor beside the cannon, as the screen shows it.
    Engine::Vector2 FloorBesideCanon() const {
        // Finds the floor's real height with a ray straight down from camera height, 1.5 to the
        // side of the cannon and 1.5 along z, and projects the hit to the screen. The result
        // therefore follows the cannon and the camera if either is moved.
        const Vector3 canonAt = canon->transform->Position();
        Engine::RaycastHit hit;
        const Engine::Ray down({canonAt.x + 1.5f, PlayScene::kCameraHeight, canonAt.z - 1.5f},
                               Vector3::Down());
        // The mask limits the ray to the floor layer, so a ball or the cannon in its way is not
        // hit. If no floor lies below, the check fails and the returned point means nothing.
        EXPECT_TRUE(Engine::Physics::Raycast(down, hit, Engine::Physics::kInfinity,
                                             Engine::Layers::GetMask({CanonController::kFloorLayer})));
        const Vector3 screen = camera->WorldToScreenPoint(hit.point);
        return {screen.x, screen.y};
    }

    // An empty list also counts as dealt, since 0 >= 0, which is why the tests ask for balls in
    // the chain as well.
    bool AllDealt() const { return loader->getCurrent >= static_cast<int>(loader->ballValues.size()); }
    static int PlayerLevel() { return Frame::GameData::Instance()->JsonData.PlayerData.level; }
    static int Losses() { return Frame::GameData::Instance()->JsonData.PlayerData.lose; }
    static int ChainCount() { return NodeManager::GetNodes().Count(); }
    // Counts only requests to open; the list also takes false for a request to close, so its size
    // would not do.
    int LossesAsked() const {
        return static_cast<int>(
            std::count(canvas->losePanelRequests.begin(), canvas->losePanelRequests.end(), true));
    }

    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    Engine::Camera* camera = nullptr;
    CanvasManager* canvas = nullptr;
    LoadCellData* loader = nullptr;
    CanonController* canon = nullptr;
};

TEST_F(GameFlowTest, EachWinOpensItsPanelRaisesTheLevelOnceAndItsButtonPlaysTheNextLevel) {
    Build(CreepingLevels());
    EXPECT_TRUE(canvas->startPanel->ActiveSelf());
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    TapToStart();
    EXPECT_FALSE(PanelMotion::IsShown(*canvas->startPanel));

    // `next` is the level the win must lead to. In the first pass level 1 is played, the record
    // goes to 2 at once, and the label keeps showing 1 until the button is tapped.
    for (int next = 2; next <= 3; ++next) {
        SCOPED_TRACE(next);
        // Waits until no ball is left to deal, so that emptying the chain leaves the level with
        // nothing more to bring in.
        ASSERT_TRUE(driver.RunUntil([&] { return AllDealt() && ChainCount() > 0; }, 10));
        NodeManager::InitNode(); // the chain is cleared: the chain manager judges the level won
        ASSERT_TRUE(driver.RunUntil([&] { return canvas->winPanel->ActiveSelf(); }, 1.5f));
        EXPECT_EQ(PlayerLevel(), next);
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
        EXPECT_FALSE(canon->frogCanon->ActiveSelf());
        EXPECT_EQ(canvas->levelText->text, std::to_string(next - 1)) << "until the button";

        // The chain stays empty for these three seconds, so the condition for a win still holds in
        // every frame; the level must not rise again.
        driver.RunFor(3);
        EXPECT_EQ(PlayerLevel(), next) << "one win, one level";
        EXPECT_TRUE(canvas->winPanel->ActiveSelf());
        EXPECT_EQ(ChainCount(), 0);

        // The button alone starts the next round: the state goes straight to PREINSERTION without
        // another start tap.
        Tap(*canvas->winButton);
        EXPECT_FALSE(PanelMotion::IsShown(*canvas->winPanel));
        EXPECT_FALSE(PanelMotion::IsShown(*canvas->startPanel)) << "play resumes at once";
        EXPECT_EQ(canvas->levelText->text, std::to_string(next));
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
        EXPECT_TRUE(canon->frogCanon->ActiveSelf());
        EXPECT_EQ(PlayerLevel(), next);
    }
}

TEST_F(GameFlowTest, TheLosePanelOpensAFixedTimeAfterTheLossCountsItOnceAndItsButtonReplays) {
    Build(RushingLevel());
    TapToStart();
    // Taken as a starting value, so the checks below measure the change and not the record's
    // total.
    const int lossesBefore = Losses();
    // Stops in the very frame in which the loss is asked for, which makes it the zero point for
    // the frame count below.
    ASSERT_TRUE(driver.RunUntil([&] { return LossesAsked() > 0; }, 20));
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);

    // The loss was asked for in the frame just run; its panel opens kLosePanelDelay later.
    const int framesBefore = static_cast<int>(std::floor(CanvasManager::kLosePanelDelay * 60));
    Step(framesBefore);
    EXPECT_FALSE(PanelMotion::IsShown(*canvas->losePanel));
    EXPECT_EQ(Losses(), lossesBefore);
    EXPECT_GT(ChainCount(), 0) << "the chain stays until the panel opens";
    Step();
    EXPECT_TRUE(canvas->losePanel->ActiveSelf());
    EXPECT_EQ(Losses(), lossesBefore + 1);
    EXPECT_EQ(ChainCount(), 0);

    // The round stays lost while the panel is open, so further frames must neither ask for the
    // panel again nor count another loss.
    driver.RunFor(3);
    EXPECT_EQ(Losses(), lossesBefore + 1) << "counted once";
    EXPECT_EQ(LossesAsked(), 1);

    Tap(*canvas->loseButton);
    EXPECT_FALSE(PanelMotion::IsShown(*canvas->losePanel));
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    EXPECT_EQ(PlayerLevel(), 1) << "a lost level is played again";
    EXPECT_EQ(canvas->levelText->text, "1");
    EXPECT_TRUE(driver.RunUntil([&] { return ChainCount() > 0; }, 2)) << "the level runs again";
}

TEST_F(GameFlowTest, WhileTheSettingsAreOpenTheChainAndTheCannonRest) {
    Build(CreepingLevels());
    TapToStart();
    ASSERT_TRUE(driver.RunUntil([&] { return AllDealt() && ChainCount() == 3; }, 10));
    // Gives the chain time to pass from its rush to the slow creep before its position is
    // recorded.
    driver.RunFor(1);

    Tap(*canvas->settingButton);
    ASSERT_TRUE(canvas->settingPanel->ActiveSelf());
    // Recorded only after the panel is open, since the chain still moves until then.
    const float head = NodeManager::FirstNodeDistanceTravelled();
    const Vector3 facing = canon->transform->EulerAngles();
    driver.RunFor(2);
    // Compared for exact equality: the chain must stand still, not merely slow down.
    EXPECT_EQ(NodeManager::FirstNodeDistanceTravelled(), head);
    // This point would normally turn the cannon and shoot. With the settings open the state, the
    // next ball and the facing must all stay as they were.
    Tap(FloorBesideCanon());
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    EXPECT_FALSE(canon->newNode);
    EXPECT_EQ(canon->transform->EulerAngles(), facing);

    Tap(*canvas->continueButton);
    EXPECT_FALSE(PanelMotion::IsShown(*canvas->settingPanel));
    driver.RunFor(2);
    EXPECT_GT(NodeManager::FirstNodeDistanceTravelled(), head) << "the chain creeps on";

    // A tap that lands on the canvas is not a floor tap, settings or not.
    PanelMotion::Show(*canvas->startPanel);
    Tap(FloorBesideCanon());
    EXPECT_FALSE(canon->newNode);
    EXPECT_EQ(canon->transform->EulerAngles(), facing);
    // HideNow is used so that no panel still on its way out covers the floor for the next tap.
    PanelMotion::HideNow(*canvas->startPanel);
    input->Tap(FloorBesideCanon().x, FloorBesideCanon().y);
    // Runs only the frame in which the finger goes down, so newNode is read before the release.
    Step();
    EXPECT_TRUE(canon->newNode) << "a floor tap shoots again";
}

TEST_F(GameFlowTest, PromptsDrawAboveEveryPanel) {
    Build(CreepingLevels());
    const GameObject* prompts = GameManager::Instance()->promptParent.Get();
    ASSERT_NE(prompts, nullptr);
    const auto* own = prompts->GetComponent<Engine::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    // The exact order and the comparison are both checked, so raising the main canvas to 200 would
    // fail here even with the prompts unchanged.
    EXPECT_EQ(own->EffectiveSortingOrder(), 200);
    EXPECT_GT(own->EffectiveSortingOrder(),
              canvas->gameObject->GetComponent<Engine::Canvas>()->EffectiveSortingOrder());
}

} // namespace
