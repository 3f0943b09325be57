/*
 * Builds the game's canvas in code and checks it from the outside: the objects its CanvasManager
 * holds, the words on its labels, and what a tap hits. Build makes a root with a raycaster, hands
 * it to CanvasTemplate, and keeps the raycaster for the tap tests. Those open and close panels
 * through CanvasManager or PanelMotion, let frames run, and cast at screen points. The language
 * tests go through the shared GameData, which has to be saved, emptied and read again in that
 * order.
 */
#include "scene/CanvasTemplate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "frame/GameData.h"
#include "frame/GameSystem.h"
#include "frame/UIText.h"
#include "support/GameTest.h"
#include "ui/CanvasManager.h"
#include "ui/PanelMotion.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;

class CanvasTemplateTest : public GameTesting::GameTest {
protected:
    // The root gets its rect, canvas and raycaster before the template fills it. Every call makes
    // a new canvas and points caster at it, so taps are cast only against the latest one.
    CanvasManager* Build() {
        GameObject* root = Make("Canvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        caster = root->AddComponent<Engine::GraphicRaycaster>();
        return CanvasTemplate::BuildCanvas(world, *root);
    }

    // Names of what a tap at this screen point hits, topmost first.
    std::vector<std::string> HitsAt(Vector2 point) const {
        std::vector<std::string> names;
        for (const Engine::RaycastResult& hit : caster->Raycast(point))
            names.push_back(hit.gameObject->name);
        return names;
    }

    // Added to a clip's length when waiting for its end, so that the frame which finishes the clip
    // has surely run.
    static constexpr float kFrame = 1.0f / 60;
    Engine::GraphicRaycaster* caster = nullptr;
};

TEST_F(CanvasTemplateTest, TheCanvasFindsEveryNodeControlAndPicture) {
    CanvasManager* canvas = Build();
    // Checked straight after the build, before anything else could log, so an error here comes
    // from the building itself.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
    ASSERT_TRUE(canvas->levelText);
    EXPECT_EQ(canvas->levelText->gameObject->name, "LevelText");
    ASSERT_TRUE(canvas->comboText);
    EXPECT_EQ(canvas->comboText->gameObject->name, "ComboText");
    for (const auto& panel :
         {canvas->startPanel, canvas->winPanel, canvas->losePanel, canvas->comboPanel, canvas->settingPanel})
        EXPECT_TRUE(panel);
    // The space at the end belongs to the name; a lookup without it would not match.
    EXPECT_EQ(canvas->losePanel->name, "LosePanel ");
    for (const auto& button : {canvas->winButton, canvas->loseButton, canvas->settingButton,
                               canvas->settingCloseButton, canvas->continueButton})
        ASSERT_TRUE(button);
    EXPECT_EQ(canvas->settingButton->transform->Parent()->gameObject->name, "LevelPanel");
    EXPECT_TRUE(canvas->promoteImage);

    const struct {
        Engine::Handle<Engine::Slider> slider;
        Engine::Handle<Engine::Image> handle;
        const char* name;
    } switches[] = {{canvas->musicSlider, canvas->musicImage, "MusicSlider"},
                    {canvas->soundSlider, canvas->soundImage, "SoundSlider"},
                    {canvas->shakeSlider, canvas->shakeImage, "ShakeSlider"}};
    for (const auto& each : switches) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(each.slider);
        ASSERT_TRUE(each.handle);
        EXPECT_EQ(each.slider->gameObject->name, each.name);
        // The rect that the slider moves must be that of the very image the canvas holds for it,
        // or a switch would move one picture and change another.
        EXPECT_EQ(each.slider->handleRect.Get(), each.handle->GetRectTransform());
        EXPECT_EQ(each.handle->transform->Parent()->gameObject->name, "Handle Slide Area");
    }

    for (size_t i = 0; i < canvas->sprites.size(); ++i) {
        ASSERT_TRUE(canvas->sprites[i]);
        // Position matters: picture i of the canvas must be entry i of the template's list, so
        // reordering one of them alone fails here.
        EXPECT_EQ(canvas->sprites[i],
                  world.resources.Load<Engine::Texture>(CanvasTemplate::kPromotePictures[i]));
        EXPECT_GT(canvas->sprites[i]->width, 0);
    }
    EXPECT_NE(canvas->sliderSprites[0], nullptr);
    EXPECT_NE(canvas->sliderSprites[1], nullptr);
    EXPECT_NE(canvas->sliderSprites[0], canvas->sliderSprites[1]);
}

// The canvas is made before the save data is read, as in the play scene; once play starts,
// every label with words shows them in the player's language, and each has both forms.
TEST_F(CanvasTemplateTest, EveryLabelWithWordsShowsThePlayersLanguage) {
    for (Frame::Language language : {Frame::Language::En, Frame::Language::Ch}) {
        SCOPED_TRACE(static_cast<int>(language));
        Frame::GameData* data = Frame::GameData::Instance();
        data->JsonData.PlayerData.language = language;
        // The language is saved and then wiped from memory together with the table, so Init below
        // can get it only by reading the save.
        data->SaveJson();
        data->JsonData = {};
        data->translation = {};
        CanvasManager* canvas = Build();
        // Taken before Init, while the labels still show the words they were built with. These
        // English words serve as the key for finding each label's row in the table.
        std::map<Frame::UIText*, std::string> words;
        for (Frame::UIText* label : canvas->gameObject->GetComponentsInChildren<Frame::UIText>(true))
            words[label] = label->text->text;
        // Guards against an empty pass: with no labels found, the loop below would check nothing.
        ASSERT_GE(words.size(), 12u);

        data->Init();
        Step();
        for (const auto& [label, englishWords] : words) {
            SCOPED_TRACE(englishWords);
            // Exactly one row must match. With none the label could not be translated, and with
            // two the choice would be unclear.
            int found = 0;
            for (const Frame::Translation& row : data->translation.array) {
                if (row.EN != englishWords) continue;
                ++found;
                EXPECT_FALSE(row.CN.empty());
                EXPECT_EQ(label->text->text, language == Frame::Language::En ? row.EN : row.CN);
            }
            EXPECT_EQ(found, 1);
        }
        // Removes this canvas and lets a frame pass before the next language builds its own.
        world.Destroy(canvas->gameObject);
        Step();
    }
}

TEST_F(CanvasTemplateTest, NoTwoRowsOfTheTableShareAForm) {
    Frame::GameData::Instance()->LoadCofig();
    std::map<std::string, int> uses;
    for (const Frame::Translation& row : Frame::GameData::Instance()->translation.array) {
        // Both forms go into one count. A text that is the CN of one row and the EN of another
        // reaches 2 and fails, and so does a row whose two forms are the same.
        ++uses[row.CN];
        ++uses[row.EN];
    }
    for (const auto& [text, count] : uses)
        EXPECT_EQ(count, 1) << text;
}

// During play only the settings button takes taps, so floor taps anywhere else reach the
// cannon; an open panel takes them all.
TEST_F(CanvasTemplateTest, DuringPlayOnlyTheSettingsButtonTakesTaps) {
    CanvasManager* canvas = Build();
    Step();
    // The start panel has to go first, since an open panel takes every tap. The combo panel and
    // the promote picture are then shown on purpose, as both appear during play and must let taps
    // through.
    canvas->SetStartPanel(false);
    canvas->SetComboPanel(true);
    canvas->SetPromote(4);
    Step(30);

    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // Six points away from the settings button: two in the middle column, two near one edge of the
    // height and two near the other.
    for (Vector2 point :
         {Vector2(width / 2, height / 2), Vector2(width / 2, height * 0.75f), Vector2(width / 2, height - 60),
          Vector2(60, height - 60), Vector2(width / 2, 40), Vector2(width - 40, 40)})
        EXPECT_TRUE(HitsAt(point).empty()) << point.x << ", " << point.y;
    // Taken from the button's rect on the screen, so the test still aims at it when the layout or
    // the screen size changes.
    const Vector2 button =
        canvas->settingButton->gameObject->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    EXPECT_EQ(HitsAt(button), std::vector<std::string>{"SettingButton"});

    for (const auto& panel :
         {canvas->startPanel, canvas->winPanel, canvas->losePanel, canvas->settingPanel}) {
        SCOPED_TRACE(panel->name);
        PanelMotion::Show(*panel);
        EXPECT_FALSE(HitsAt({width / 2, height * 0.2f}).empty());
        EXPECT_FALSE(HitsAt(button).empty());
        // The first hit is the topmost one. The button may still be among the hits, but the panel
        // must lie above it.
        EXPECT_NE(HitsAt(button).front(), "SettingButton");
        // Closed at once, without its exit clip, so that each panel is tested with none of the
        // others open.
        PanelMotion::HideNow(*panel);
    }
}

// Each panel comes in with its enter clip and takes touches from the start; asked to go, it
// takes none at once, fades, and after its exit clip is switched off: nothing of it is drawn
// or hit. The combo panel never takes touches.
TEST_F(CanvasTemplateTest, EachPanelIsGoneAndTakesNoTouchesAfterItsExitClip) {
    CanvasManager* canvas = Build();
    Step();
    canvas->SetStartPanel(false);
    // Gives the start panel 60 frames to leave, so that it does not lie over the middle when the
    // first panel is tested.
    Step(60);
    const Vector2 middle(Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f);
    // Looks through every hit and not just the topmost, so a panel counts as touchable even when
    // something else lies above it.
    const auto hitsPanel = [&](const GameObject& panel) {
        for (const Engine::RaycastResult& hit : caster->Raycast(middle))
            if (hit.gameObject->transform->IsChildOf(panel.transform)) return true;
        return false;
    };
    Frame::GameSystem& system = *Frame::GameSystem::Instance();

    for (const auto& handle : {canvas->startPanel, canvas->winPanel, canvas->losePanel, canvas->comboPanel,
                               canvas->settingPanel}) {
        GameObject& panel = *handle;
        SCOPED_TRACE(panel.name);
        // The combo panel is the one exception, and the same flag is used right after Show and
        // again when the panel is fully in.
        const bool takesTouches = handle != canvas->comboPanel;
        const auto* animator = panel.GetComponent<Engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const auto* group = panel.GetComponent<Engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        const float enter = system.GetAnimatorLength(animator, Constant::animator.Animator_UIEnter);
        const float exit = system.GetAnimatorLength(animator, Constant::animator.Animator_UIExit);
        // A length of zero would make the waits below meaningless: half of the exit clip would
        // already be its end.
        EXPECT_GT(enter, 0);
        EXPECT_GT(exit, 0);

        PanelMotion::Show(panel);
        // No frame has run since Show, so the start of the enter clip must already be applied
        // here. Otherwise the panel would flash up at full strength for a frame.
        EXPECT_LT(group->alpha, 0.5f) << "it fades in";
        EXPECT_EQ(hitsPanel(panel), takesTouches) << "touches from the start";
        driver.RunFor(enter + kFrame);
        EXPECT_TRUE(panel.ActiveInHierarchy());
        EXPECT_FLOAT_EQ(Engine::CanvasGroup::AlphaAt(panel), 1);
        EXPECT_EQ(hitsPanel(panel), takesTouches);

        PanelMotion::Hide(panel);
        // Also checked without a frame in between: touches end with the call to Hide, not with the
        // end of the fade.
        EXPECT_FALSE(hitsPanel(panel)) << "no touches once it is on its way out";
        driver.RunFor(exit / 2);
        EXPECT_TRUE(panel.ActiveInHierarchy());
        EXPECT_LT(Engine::CanvasGroup::AlphaAt(panel), 1) << "it fades out";
        // Together with the wait above this makes the exit clip plus one frame. For a clip of 0.5
        // seconds, that is 0.25 and then about 0.267.
        driver.RunFor(exit / 2 + kFrame);
        EXPECT_FALSE(panel.ActiveInHierarchy()) << "gone after its exit clip";
        EXPECT_FALSE(hitsPanel(panel));
        EXPECT_FALSE(PanelMotion::IsShown(panel));
    }
}

} // namespace
