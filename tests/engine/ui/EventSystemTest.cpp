/*
 * Drives scripted touches and mouse input through the event system and checks which control is
 * pressed and when it clicks. Scripted input is read when a frame is stepped, and a tap needs two
 * frames, one for the press and one for the lift. The fixture's tests share a 200 x 100 button at
 * the screen centre with a click counter, while the last test builds its own world to control the
 * order in which things are made.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine::Testing {
namespace {

class EventSystemTest : public UIFixture {
protected:
    EventSystemTest() {
        button =
            ImageNode("Button", canvas->transform, {0, 0}, {200, 100})->gameObject->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }

    Button* button = nullptr;
    int clicks = 0;
    // Canvas points turned into pixels: the button's centre, and a point 300 above it, well beyond
    // its half height of 50.
    const Vector2 on = Screen({0, 0});
    const Vector2 off = Screen({0, 300});
};

TEST_F(EventSystemTest, TapOnAButtonClicksItOnceWhenTheFingerLifts) {
    input->Tap(on.x, on.y);
    driver.Step();
    EXPECT_EQ(clicks, 0) << "pressed only";
    EXPECT_EQ(EventSystem::Of(world).PressedControl(0), button);
    driver.Step();
    EXPECT_EQ(clicks, 1) << "the first finger also drives the mouse pointer, which must not click again";
    driver.Step(3);
    EXPECT_EQ(clicks, 1);

    input->Click(on.x, on.y); // a mouse with no touches
    driver.Step(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    struct Gesture {
        const char* label;
        std::vector<Vector2> path; // pressed at the first point, moved through the rest, then lifted
        bool canceled;
        int clicks;
    };
    // In the last row the finger lifts 50 to the right of where it pressed, still within the
    // button's half width of 100: the control must match, not the point.
    const Gesture gestures[] = {
        {"on, off, lifted", {on, off}, false, 0},
        {"off, on, lifted", {off, on}, false, 0},
        {"on, cancelled", {on}, true, 0},
        {"on, off, back on, lifted", {on, off, on + Vector2(50, 0)}, false, 1},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.label);
        clicks = 0;
        input->Press(gesture.path[0].x, gesture.path[0].y);
        driver.Step();
        for (size_t i = 1; i < gesture.path.size(); ++i) {
            // Each point gets a frame of its own, so the event system sees the pointer leave the
            // button and come back.
            input->Move(gesture.path[i].x, gesture.path[i].y);
            driver.Step();
        }
        gesture.canceled ? input->Cancel() : input->Release();
        driver.Step(2);
        EXPECT_EQ(clicks, gesture.clicks);
    }
}

TEST_F(EventSystemTest, ThePressGoesToTheNearestControlAboveTheTopmostHit) {
    // The label is a child drawn over the button and is no control itself, so the press has to
    // climb to its parent.
    auto* label = Node("Label", button->transform)->gameObject->AddComponent<Text>();
    label->text = "Go";
    ImageNode("Cover", canvas->transform, {0, 200}, {200, 100}); // over the button's upper part

    input->Tap(on.x, on.y);
    driver.Step(2);
    EXPECT_EQ(clicks, 1) << "through the label to the button";
    input->Tap(on.x, Screen({0, 160}).y);
    driver.Step(2);
    EXPECT_EQ(clicks, 1) << "the cover takes the tap";
}

TEST_F(EventSystemTest, ControlsThatDoNotWorkStillTakeThePress) {
    auto* inner = ImageNode("Inner", button->transform, {}, {50, 50})->gameObject->AddComponent<Button>();
    int innerClicks = 0;
    inner->onClick.AddListener([&] { ++innerClicks; });

    // Inner is the control nearest to the hit and keeps the press although it is off. If the press
    // climbed on, the outer button would click, which the summed counters would show.
    inner->interactable = false;
    input->Tap(on.x, on.y);
    driver.Step(2);
    EXPECT_EQ(innerClicks + clicks, 0);

    inner->interactable = true;
    button->gameObject->AddComponent<CanvasGroup>()->interactable = false;
    input->Tap(on.x, on.y);
    driver.Step(2);
    EXPECT_EQ(innerClicks + clicks, 0) << "a canvas group switches off the controls under it";
}

TEST_F(EventSystemTest, ToggleFlipsOnClick) {
    auto* toggle = ImageNode("Toggle", canvas->transform, {0, -300})->gameObject->AddComponent<Toggle>();
    Image* check = ImageNode("Check", toggle->transform, {}, {20, 20});
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    const Vector2 at = Screen({0, -300});
    input->Tap(at.x, at.y);
    driver.Step(2);
    // The toggle starts on, so the first click turns it off and hides its check graphic.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->IsEnabled());
    // Updates the state and the graphic but calls no listener, so changes still holds only the
    // value from the tap.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->IsEnabled());
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(EventSystemTest, PointerOverUIFollowsThePointer) {
    EventSystem& events = EventSystem::Of(world);
    input->MovePointer(on.x, on.y);
    driver.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    input->MovePointer(off.x, off.y);
    driver.Step();
    EXPECT_FALSE(events.IsPointerOverGameObject());

    input->Press(on.x, on.y, 1);
    driver.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject(1));
    EXPECT_FALSE(events.IsPointerOverGameObject(2));
}

TEST(EventSystemOrderTest, ACanvasMadeBeforeTheInputModelStillReadsThisFramesInput) {
    World world;
    world.CreateGameObject("Canvas")->AddComponent<Canvas>()->gameObject->AddComponent<GraphicRaycaster>();
    GameObject* object = world.CreateGameObject("Button", world.Find("Canvas")->transform);
    object->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    object->AddComponent<Image>();
    int clicks = 0;
    object->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto input = std::make_shared<ScriptedInput>();
    // The input system is first asked for here, after the canvas exists. Input must still be read
    // before events are handled in the same tick: one tick late, the lift would need a third tick
    // and clicks would stay 0.
    world.System<InputSystem>().SetSource(input);

    input->Tap(540, 960);
    world.Tick(1 / 60.0f);
    world.Tick(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Engine::Testing
