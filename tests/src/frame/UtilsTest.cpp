/*
 * Tests a collection of static helpers: translating and formatting text, logging arrays, walking
 * child objects, mapping world points to a canvas, shuffling and waiting. The fixture fills a
 * three-entry translation table that is read in both directions, and each test picks the shown
 * language through the stored player data. Helpers that report trouble do so through the log, so
 * several tests count captured errors as well as results. Tests that destroy objects or wait must
 * run frames before they look at the outcome.
 */
#include "frame/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/GameData.h"
#include "support/GameTest.h"

using Engine::GameObject;
using Engine::LogLevel;
using Frame::Language;
using Frame::Utils;

namespace {

class UtilsTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Frame::GameData::Instance()->translation.array = {
            {"开始", "Start"}, {"第{0}关", "Level {0}"}, {"金币", "Gold"}};
    }
    static void Show(Language language) {
        Frame::GameData::Instance()->JsonData.PlayerData.language = language;
    }
    // Registers a second asset whose path merely begins like the font's path. It comes first, so a
    // lookup by prefix would put "IMPACT.meta" on the label and fail the font check.
    void AddGameFont() {
        world.resources.RegisterAsset("Fonts/IMPACT.meta",
                                      std::make_shared<Frame::Font>(Frame::Font{"IMPACT.meta"}));
        world.resources.RegisterAsset("Fonts/IMPACT", std::make_shared<Frame::Font>(Frame::Font{"IMPACT"}));
    }
    // The label starts with the font "Host", so a test can see whether GetText replaced it or left
    // it alone.
    Engine::Text* Label(const std::string& text) {
        auto* label = Make("Label")->AddComponent<Engine::Text>();
        label->text = text;
        label->font = "Host";
        return label;
    }
};

// ---- Localised text -------------------------------------------------------------------------

TEST_F(UtilsTest, GetTextShowsTheOtherFormInTheShownLanguageAtItsSizeInTheGameFont) {
    AddGameFont();
    Engine::Text* label = Label("开始");
    Show(Language::En);
    // The two numbers are the Chinese and the English size, in that order: English gives 24 here
    // and Chinese gives 30 below. The translated text is both returned and written to the label.
    EXPECT_EQ(Utils::GetText(label->text, label, 30, 24), "Start");
    EXPECT_EQ(label->text, "Start");
    EXPECT_EQ(label->fontSize, 24);
    EXPECT_EQ(label->font, "IMPACT");

    // The label now holds "Start", so this translation starts from the English column and finds
    // its way back to the Chinese one.
    Show(Language::Ch);
    EXPECT_EQ(Utils::GetText(label->text, label, 30, 24), "开始");
    EXPECT_EQ(label->text, "开始");
    EXPECT_EQ(label->fontSize, 30);
}

TEST_F(UtilsTest, GetTextKeepsUnknownTextsAndTextsAlreadyInTheShownLanguage) {
    const struct {
        Language language;
        const char* text;
    } cases[] = {{Language::En, "Start"},
                 {Language::En, "未知"},
                 {Language::Ch, "开始"},
                 {Language::None, "Unknown"},
                 {Language::Ch, ""}};
    // A null label is allowed: the text is still looked up and returned, and there is nothing to
    // restyle. Texts missing from the table, the empty one included, come back as they went in.
    for (const auto& c : cases) {
        Show(c.language);
        EXPECT_EQ(Utils::GetText(c.text, nullptr, 30, 24), c.text);
    }
    // With no language chosen, an English text turns into its Chinese form, so None behaves like
    // Ch here.
    Show(Language::None);
    EXPECT_EQ(Utils::GetText("Start", nullptr, 30, 24), "开始");
}

TEST_F(UtilsTest, WithoutTheGameFontALabelKeepsItsFont) {
    Engine::Text* label = Label("开始");
    Show(Language::En);
    Utils::GetText(label->text, label, 30, 24);
    // A missing font is not an error for the label: GetFont gives null and the label's own font
    // stays in place.
    EXPECT_EQ(label->font, "Host");
    EXPECT_EQ(Utils::GetFont(), nullptr);
}

TEST_F(UtilsTest, GetTextWithArgumentsTranslatesTheFormatAndTheArgumentsInPlace) {
    Show(Language::En);
    std::vector<std::string> args = {"金币", "7"};
    // The format becomes "Level {0}" and "金币" becomes "Gold" before the two are joined. "7" has no
    // entry and is kept.
    EXPECT_EQ(Utils::GetText("第{0}关", nullptr, args), "Level Gold");
    // The caller's vector is rewritten, so a caller that needs the original arguments must pass a
    // copy.
    EXPECT_EQ(args, (std::vector<std::string>{"Gold", "7"}));

    Show(Language::Ch);
    // The arguments are still the English ones from the first call, and "Gold" is turned back to
    // "金币" before it is filled in.
    EXPECT_EQ(Utils::GetText("Level {0}", nullptr, args), "第金币关");
}

// ---- Text building --------------------------------------------------------------------------

TEST_F(UtilsTest, FormatPutsTheArgumentsInTheirPlaceholders) {
    // Doubled braces stand for literal ones, so "{{0}} {0}" gives "{0} x". A placeholder that is
    // not closed or not a number stays as written and logs nothing; arguments without a
    // placeholder are ignored.
    const struct {
        const char* src;
        std::vector<std::string> args;
        const char* text;
    } cases[] = {
        {"{0}/{1}", {"3", "10"}, "3/10"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} {0}", {"x"}, "{0} x"},
        {"no placeholder", {"x"}, "no placeholder"},
        {"{0", {"x"}, "{0"},
        {"{a}", {"x"}, "{a}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::Format(c.src, c.args), c.text) << c.src;
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error), 0);

    // Index 2 is past the two arguments, so its place is left empty and one error names the
    // missing index. The rest of the text is still built.
    EXPECT_EQ(Utils::Format("{0} of {2}", {"1", "2"}), "1 of {2}");
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "no argument 2"), 1);
}

TEST_F(UtilsTest, ConcatAndTheSharedBuilder) {
    EXPECT_EQ(Utils::Concat("Level", " ", "3"), "Level 3");
    // The appended text is gone at the next call, so nothing one user builds leaks into the text
    // of another.
    Utils::GetShareStringBuilder() += "left over";
    EXPECT_TRUE(Utils::GetShareStringBuilder().empty());
}

TEST_F(UtilsTest, ArrayPrintersLogTheTypeNameAndTheElements) {
    const std::vector<int> none, three = {1, -2, 3};
    Utils::PrintIntArray(none);
    Utils::PrintIntArray(three);
    Utils::PrintBoolArray({true, false});
    const std::vector<Engine::LogEntry>& logged = Engine::Log::Captured();
    // Stops the test before the entries are indexed. The count also shows that the empty array
    // logs a line of its own, made of the type name alone.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].text, "Int32[]:");
    EXPECT_EQ(logged[1].text, "Int32[]:1,-2,3");
    EXPECT_EQ(logged[2].text, "Boolean[]:True,False");
}

// ---- Children and layers --------------------------------------------------------------------

TEST_F(UtilsTest, ChildrenAreHiddenShownAndDestroyed) {
    GameObject* list = Make("List");
    GameObject* first = Make("1", list);
    GameObject* second = Make("2", list);
    Utils::HideChildren(list->transform);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    Utils::ShowChildren(list->transform);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());

    Utils::DestoryChildren(list->transform);
    // The children are counted after a frame has run, so the test does not depend on their removal
    // being immediate.
    Step();
    EXPECT_EQ(list->transform->ChildCount(), 0);
    // A parent without children must be accepted.
    Utils::HideChildren(list->transform);
}

TEST_F(UtilsTest, ChangeLayerMovesOnlyTheActivePartOfTheTree) {
    // Either the definition succeeds or the name already sits on layer 9; both give the number
    // that the checks below rely on.
    ASSERT_TRUE(Engine::Layers::Define(9, "Popup") || Engine::Layers::NameToLayer("Popup") == 9);
    GameObject* root = Make("Root");
    GameObject* active = Make("Active", root);
    GameObject* hidden = Make("Hidden", root);
    GameObject* underHidden = Make("UnderHidden", hidden);
    hidden->SetActive(false);

    // The walk stops at an inactive object. UnderHidden is switched on itself, but it keeps layer
    // 0 because its parent was skipped.
    Utils::ChangeLayer(root->transform, "Popup");
    EXPECT_EQ(root->layer, 9);
    EXPECT_EQ(active->layer, 9);
    EXPECT_EQ(hidden->layer, 0);
    EXPECT_EQ(underHidden->layer, 0);

    // An unknown name must leave the layers as they were and log one error that contains the name.
    Utils::ChangeLayer(root->transform, "NoSuchLayer");
    EXPECT_EQ(root->layer, 9);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "NoSuchLayer"), 1);
}

// ---- Positions ------------------------------------------------------------------------------

TEST_F(UtilsTest, WorldToUIPositionScalesTheViewportPointAndMirrorsPointsBehind) {
    auto* camera = Make("Camera")->AddComponent<Engine::Camera>();
    camera->SetAspect(1);
    auto* canvas = Make("Canvas")->AddComponent<Engine::RectTransform>();
    canvas->SetSizeDelta({1080, 1920});

    // A point straight ahead lies at the viewport's centre (0.5, 0.5), which times 1080 by 1920
    // gives (540, 960). The result is thus measured from a corner of the canvas, not from its
    // middle.
    Engine::Vector2 ahead = Utils::WorldToUIPosition(*canvas, *camera, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 540, 1e-3);
    EXPECT_NEAR(ahead.y, 960, 1e-3);
    // The expected value comes from the camera's own projection, negated on both axes, because a
    // point behind the camera projects mirrored.
    const Engine::Vector3 viewport = camera->WorldToViewportPoint({0, 0, -10});
    Engine::Vector2 behind = Utils::WorldToUIPosition(*canvas, *camera, {0, 0, -10});
    EXPECT_NEAR(behind.x, -viewport.x * 1080, 1e-3);
    EXPECT_NEAR(behind.y, -viewport.y * 1920, 1e-3);
}

// ---- Shuffles and delays --------------------------------------------------------------------

TEST_F(UtilsTest, ShufflesKeepTheElementsAndMoveThem) {
    std::array<int, 1> one = {7};
    Utils::RandomArray(one);
    EXPECT_EQ(one[0], 7);

    const std::vector<int> original = {1, 2, 3, 4, 5, 6};
    int firstMoved = 0;
    for (int i = 0; i < 100; ++i) {
        std::vector<int> list = original;
        Utils::RandomList(list);
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin()));
        firstMoved += list[0] != 1;
    }
    // A fair shuffle leaves the 1 in front one time in six, so about 83 of 100 runs should move
    // it. The limit of 70 leaves room for chance and still catches a shuffle that rarely touches
    // the first element.
    EXPECT_GT(firstMoved, 70);
}

TEST_F(UtilsTest, DelayRunAsATaskEndsAfterItsGameTime) {
    bool ended = false;
    world.scheduler.RunTask(
        "Wait", Utils::Delay(0.5f), [&](bool stopped) { ended = !stopped; }, world.time);
    // The checks at 0.45 s and 0.55 s sit on either side of the 0.5 s wait, clear of rounding to
    // whole frames.
    driver.RunFor(0.45f);
    EXPECT_FALSE(ended);
    driver.RunFor(0.1f);
    EXPECT_TRUE(ended);
}

} // namespace
