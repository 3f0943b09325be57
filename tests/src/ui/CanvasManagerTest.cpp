/*
 * Drives the game's canvas with scripted touches and direct calls, then checks what it shows and
 * what it changes in the player record and the game state. The fixture edits the record, builds
 * the canvas tree and runs one frame, in that order, so the first frame already sees the edited
 * settings. Tests then tap controls or call the canvas, step the frames an animation needs, and
 * read sprites, scales and texts back. The last test uses a canvas component with no tree below it
 * and reads its recorded requests instead.
 */
#include "ui/CanvasManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "frame/GameData.h"
#include "frame/SoundManager.h"
#include "levels/LoadCellData.h"
#include "scene/CanvasTemplate.h"
#include "support/GameTest.h"
#include "ui/PanelMotion.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Nodes::NodeManager;
using States::Game::GameState;
using States::Game::GameStateManager;

class CanvasManagerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // From here on the input system reads the scripted fingers, so a call on `input` takes
        // effect in the frames stepped after it.
        world.System<Engine::InputSystem>().SetSource(input);
    }

    // The game's canvas for a player record changed by `edit`, through its first frame.
    template <class Edit> CanvasManager* StartCanvas(Edit edit) {
        Frame::GameData* data = Frame::GameData::Instance();
        data->Init();
        // The edit has to follow Init and come before the canvas is built, so that it lands in the
        // prepared record and the first frame shows it.
        edit(data->JsonData.PlayerData);
        GameObject* root = Make("Canvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
        canvas = CanvasTemplate::BuildCanvas(world, *root);
        Step();
        return canvas;
    }
    CanvasManager* StartCanvas() {
        return StartCanvas([](Frame::Player&) {});
    }

    // A tap on a control through the event system: down, then up a frame later.
    void Tap(const Engine::Component& control) {
        // The rectangle is read at the time of the call, so the tap aims at where the control is
        // in this frame, even while its panel is moving.
        const Engine::Vector2 at =
            control.gameObject->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        input->Tap(at.x, at.y);
        Step(2);
    }

    static Frame::Player& Player() { return Frame::GameData::Instance()->JsonData.PlayerData; }
    static float ScaleOf(const Engine::Component& node) { return node.transform->LocalScale().x; }

    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    // Null until StartCanvas has run; a borrowed pointer that the fixture does not delete.
    CanvasManager* canvas = nullptr;
};

TEST_F(CanvasManagerTest, StartsWithTheStartPanelTheLevelAndTheSwitchesOfTheRecord) {
    StartCanvas([](Frame::Player& player) {
        player.level = 7;
        player.music = false;
        player.shake = false;
    });
    EXPECT_TRUE(canvas->startPanel->ActiveSelf());
    EXPECT_FALSE(canvas->isStart);
    for (const auto& hidden : {canvas->winPanel, canvas->losePanel, canvas->comboPanel, canvas->settingPanel})
        EXPECT_FALSE(hidden->ActiveSelf()) << hidden->name;
    EXPECT_EQ(canvas->levelText->text, "7");
    EXPECT_EQ(canvas->musicSlider->Value(), 0);
    // Picture 0 belongs to a switch that is on and picture 1 to one that is off. Music and shake
    // were turned off above, sound was left alone and reads as on.
    EXPECT_EQ(canvas->musicImage->sprite, canvas->sliderSprites[1]);
    EXPECT_EQ(canvas->soundSlider->Value(), 1);
    EXPECT_EQ(canvas->soundImage->sprite, canvas->sliderSprites[0]);
    EXPECT_EQ(canvas->shakeSlider->Value(), 0);
    EXPECT_EQ(canvas->shakeImage->sprite, canvas->sliderSprites[1]);
    Step();
    // The praise picture counts as hidden when its scale is 0, so the scale is checked here and
    // not the active flag.
    EXPECT_EQ(ScaleOf(*canvas->promoteImage), 0);
}

TEST_F(CanvasManagerTest, OneFingerLiftedStartsPlayTwoFingersNever) {
    StartCanvas();
    GameStateManager::Init();

    input->Press(300, 300, 0);
    input->Press(700, 300, 1);
    Step();
    // Both fingers go up in the same frame, and two frames follow, so a start that came one frame
    // late would be noticed too.
    input->Release(0);
    input->Release(1);
    Step(2);
    EXPECT_TRUE(canvas->startPanel->ActiveSelf());
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);

    input->Press(300, 300);
    Step(3);
    EXPECT_TRUE(canvas->startPanel->ActiveSelf()) << "a finger still down starts nothing";
    input->Release();
    Step();
    // IsShown must turn false within one frame of the lift. Whether the panel object is inactive
    // by then is left open.
    EXPECT_FALSE(PanelMotion::IsShown(*canvas->startPanel));
    EXPECT_TRUE(canvas->isStart);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
}

TEST_F(CanvasManagerTest, EachComboCountShowsItsPraisePictureAndHidesItAgain) {
    StartCanvas();
    // Praise begins at a count of 2 and the picture is the count less 2, held at 4: a count of 5
    // gives picture 3, and 9 would give 7 but stays at 4.
    const struct {
        int num;
        int picture; // -1: none
    } cases[] = {{0, -1}, {1, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {9, 4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.num);
        // Cleared for each case, so a picture left by the case before cannot pass for this one's.
        canvas->promoteImage->sprite = nullptr;
        canvas->SetPromote(each.num);
        driver.RunFor(0.25f);
        if (each.picture < 0) {
            EXPECT_EQ(canvas->promoteImage->sprite, nullptr);
            EXPECT_EQ(ScaleOf(*canvas->promoteImage), 0);
            continue;
        }
        EXPECT_EQ(canvas->promoteImage->sprite, canvas->sprites[static_cast<size_t>(each.picture)]);
        EXPECT_FLOAT_EQ(ScaleOf(*canvas->promoteImage), 1);
        // With the 0.25 s already run this makes 1.15 s, just past the 0.8 + 0.3 = 1.1 s at which
        // the picture is gone.
        driver.RunFor(0.9f); // hidden 0.8 s after it was shown, over 0.3 s
        EXPECT_FLOAT_EQ(ScaleOf(*canvas->promoteImage), 0);
    }
}

TEST_F(CanvasManagerTest, TheComboNumberPulsesAndHidingThePanelResetsItToZero) {
    StartCanvas();
    canvas->SetComboPanel(true);
    canvas->SetComboLevel(4);
    EXPECT_TRUE(canvas->comboPanel->ActiveSelf());
    EXPECT_EQ(canvas->comboText->text, "4");
    // The pulse is read at its peak of 1.1 after 0.12 s and at rest by 0.32 s. Both values are
    // compared as exact floats, so a change to the pulse's timing needs new times here.
    driver.RunFor(0.12f);
    EXPECT_FLOAT_EQ(ScaleOf(*canvas->comboText), 1.1f);
    driver.RunFor(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(*canvas->comboText), 1);

    canvas->SetComboPanel(false);
    EXPECT_FALSE(PanelMotion::IsShown(*canvas->comboPanel));
    EXPECT_EQ(canvas->comboText->text, "0");
}

TEST_F(CanvasManagerTest, AnyNonZeroMusicValueTurnsMusicOnRestartsItAndSnapsTheSwitch) {
    StartCanvas([](Frame::Player& player) { player.music = false; });
    Make("LoadCellData")->AddComponent<LoadCellData>();
    // These are references to the live request lists, not copies, so requests made further down
    // show up in them.
    const auto& plays = Frame::SoundManager::Instance()->playOnceRequests;
    const auto& stops = Frame::SoundManager::Instance()->stopSoundRequests;

    // 0.3 lies at neither end of the switch. It counts as on and the slider is moved to 1; that
    // second change of value must not start the music again, hence exactly one play request.
    canvas->musicSlider->SetValue(0.3f);
    EXPECT_TRUE(Player().music);
    EXPECT_EQ(canvas->musicSlider->Value(), 1);
    EXPECT_EQ(canvas->musicImage->sprite, canvas->sliderSprites[0]);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays.back().music);
    EXPECT_TRUE(plays.back().loop);
    // Kept to check that switching off stops this same track.
    const std::string track = plays.back().name;

    canvas->musicSlider->SetValue(0);
    EXPECT_FALSE(Player().music);
    EXPECT_EQ(canvas->musicSlider->Value(), 0);
    EXPECT_EQ(canvas->musicImage->sprite, canvas->sliderSprites[1]);
    EXPECT_EQ(plays.size(), 1u) << "switching off starts no music";
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back(), track);
}

TEST_F(CanvasManagerTest, SoundAndVibrationSwitchesFollowTapsAndAreSaved) {
    StartCanvas();
    const struct {
        const char* name;
        Engine::Handle<Engine::Slider> slider;
        Engine::Handle<Engine::Image> handle;
        // A pointer to member lets one loop body check either setting of the record.
        bool Frame::Player::*setting;
    } switches[] = {{"sound", canvas->soundSlider, canvas->soundImage, &Frame::Player::sound},
                    {"shake", canvas->shakeSlider, canvas->shakeImage, &Frame::Player::shake}};
    for (const auto& each : switches) {
        SCOPED_TRACE(each.name);
        PanelMotion::Show(*canvas->settingPanel);
        driver.RunFor(0.5f); // in place once it has come in
        // A tap at the switch's left end turns it off.
        const Engine::Rect track =
            each.slider->gameObject->GetComponent<Engine::RectTransform>()->ScreenRect();
        // Five units in from the left edge keeps the tap inside the switch's rectangle while
        // aiming at its low end.
        input->Tap(track.x + 5, track.Center().y);
        Step(2);
        EXPECT_FALSE(Player().*each.setting);
        EXPECT_EQ(each.slider->Value(), 0);
        EXPECT_EQ(each.handle->sprite, canvas->sliderSprites[1]);

        each.slider->SetValue(0.6f);
        EXPECT_TRUE(Player().*each.setting);
        EXPECT_EQ(each.slider->Value(), 1);
        EXPECT_EQ(each.handle->sprite, canvas->sliderSprites[0]);
        // Loads the record anew, so the next check reads the stored setting and not the one the
        // switch left in memory.
        Frame::GameData::Instance()->ReadJson();
        EXPECT_TRUE(Player().*each.setting) << "saved";
    }
}

TEST_F(CanvasManagerTest, TheSettingsButtonOpensTheSettingsCloseAndContinueCloseThem) {
    StartCanvas();
    canvas->SetStartPanel(false);
    // Both buttons must also clear the isSetting flag, and the second pass opens the panel again
    // after the first closed it.
    for (const auto& closer : {canvas->settingCloseButton, canvas->continueButton}) {
        SCOPED_TRACE(closer->gameObject->name);
        Tap(*canvas->settingButton);
        EXPECT_TRUE(canvas->settingPanel->ActiveSelf());
        EXPECT_TRUE(NodeManager::isSetting);
        Tap(*closer);
        EXPECT_FALSE(PanelMotion::IsShown(*canvas->settingPanel));
        EXPECT_FALSE(NodeManager::isSetting);
    }
}

// Scenes without the canvas's tree (chain tests, the scenario runner) still get a canvas
// that takes every call and records it.
TEST_F(CanvasManagerTest, ACanvasWithoutItsTreeLogsTheMissingSettingsAndTakesEveryCall) {
    auto* bare = Make("Canvas")->AddComponent<CanvasManager>();
    // The error is logged as the component is added, before a frame has run. The search text has
    // to keep the spelling of the logged message.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "Canot find setting"), 1);
    Step();
    bare->SetWinPanel(true);
    bare->SetLosePanel(true);
    bare->SetComboPanel(true);
    bare->SetComboLevel(3);
    bare->SetPromote(5);
    bare->SettingButtonOnClick();
    bare->CloseButtonOnClick();
    bare->WinButtonOnClick();
    bare->LoseButtonOnClick();
    // Long enough for the delayed moment of the lose panel to pass, although its button was
    // already clicked and there is no panel to open.
    driver.RunFor(2);
    EXPECT_EQ(bare->promoteRequests, std::vector<int>{5});
    EXPECT_EQ(bare->comboLevelRequests, std::vector<int>{3});
    // The last win request is a closing one, made after the opening asked for above.
    EXPECT_EQ(bare->winPanelRequests.back(), false);
    EXPECT_EQ(Player().lose, 1) << "the lose panel's moment still counts the loss";
}

} // namespace
