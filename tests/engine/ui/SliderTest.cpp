/*
 * Checks how a slider turns pointer positions into values and values into the places of its fill
 * and handle. The fixture's constructor builds the node tree, wires it to the slider and records
 * each reported value in changes. Gesture then plays a press, drags and a release frame by frame,
 * and the tests compare what was recorded with the slider's value.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"

namespace Engine::Testing {
namespace {

// A 400 x 40 slider at the canvas centre: a fill over its whole rectangle and a 20 x 40
// handle in a slide area inset 10 from each end (-190 ... 190 across the canvas).
class SliderTest : public UIFixture {
protected:
    SliderTest() {
        RectTransform* root = Node("MusicSlider", canvas->transform, {}, {400, 40});
        ImageNode("Background", root->transform)->GetRectTransform()->Stretch();
        RectTransform* fillArea = Node("Fill Area", root->transform);
        fillArea->Stretch();
        Image* fill = ImageNode("Fill", fillArea->transform);
        fill->GetRectTransform()->Stretch();
        RectTransform* slideArea = Node("Handle Slide Area", root->transform);
        slideArea->Stretch();
        // Offsets move the stretched edges inwards, which leaves 400 - 20 = 380 units of travel
        // for the handle's centre.
        slideArea->offsetMin = {10, 0};
        slideArea->offsetMax = {-10, 0};
        Image* handle = ImageNode("Handle", slideArea->transform, {}, {20, 0});

        slider = root->gameObject->AddComponent<Slider>();
        slider->fillRect = fill->GetRectTransform();
        slider->handleRect = handle->GetRectTransform();
        slider->onValueChanged.AddListener([this](float value) { changes.push_back(value); });
    }

    float HandleX() const { return slider->handleRect->CanvasRect().Center().x; }

    // A press at canvas x along the slider, dragged through `drags`, then lifted.
    void Gesture(float pressX, std::vector<float> drags = {}) {
        // Each position gets a frame of its own, so that the press and every drag are handled one
        // by one.
        const Vector2 press = Screen({pressX, 0});
        input->Press(press.x, press.y);
        driver.Step();
        for (float x : drags) {
            input->Move(Screen({x, 0}).x, press.y);
            driver.Step();
        }
        input->Release();
        driver.Step(2);
    }

    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    // A quarter of the travel is -190 + 380 * 0.25 = -95, while the fill takes a quarter of the
    // full 400.
    EXPECT_NEAR(HandleX(), -95, 1e-3f);
    const Rect fill = slider->fillRect->CanvasRect();
    EXPECT_NEAR(fill.x, -200, 1e-3f);
    EXPECT_NEAR(fill.width, 100, 1e-3f);
    EXPECT_NEAR(slider->handleRect->CanvasRect().height, 40, 1e-3f)
        << "the handle spans the slide area's height";

    slider->direction = Slider::Direction::RightToLeft;
    slider->UpdateVisuals();
    // Mirrored: the handle is at 190 - 95, and the fill covers 100 to 200.
    EXPECT_NEAR(HandleX(), 95, 1e-3f);
    EXPECT_NEAR(slider->fillRect->CanvasRect().x, 100, 1e-3f);
}

TEST_F(SliderTest, PressJumpsToThePointerAndDraggingFollowsIt) {
    Gesture(0, {95, 300});
    // Values are (x + 190) / 380: 0 gives 0.5, 95 gives 0.75, and 300 lies past the end at 190.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.75f, 1.0f})) << "clamped at the end";

    changes.clear();
    // Sets the handle's centre to 0 without adding to changes.
    slider->SetValueWithoutNotify(0.5f);
    Gesture(5, {100}); // taken by the handle, 5 right of its centre: the grip stays
    // The press keeps the value and so reports nothing; the drag to 100 puts the handle's centre
    // at 95, which is 0.75.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.75f, 1e-5f);
}

TEST_F(SliderTest, WholeNumbersRoundAndOnlyChangesAreTold) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    Gesture(-190 + 380 * 0.33f);
    slider->SetValue(7.6f);
    slider->SetValue(8);
    slider->SetValue(42);
    // The press gives 3.3, rounded to 3; 7.6 becomes 8, setting 8 again is silent, and 42 is
    // clamped to 10.
    EXPECT_EQ(changes, (std::vector<float>{3, 8, 10}));

    slider->SetMinValue(12);
    EXPECT_EQ(slider->Value(), 12) << "a new range keeps the value inside it";
    slider->SetValueWithoutNotify(0);
    EXPECT_EQ(changes.back(), 12);
    EXPECT_EQ(slider->Value(), 12);
}

TEST_F(SliderTest, AListenerThatSnapsTheValueRunsOnceMoreAndStops) {
    int runs = 0;
    slider->onValueChanged.AddListener([&](float value) {
        ++runs;
        slider->SetValue(value != 0 ? 1.0f : 0.0f);
    });
    Gesture(-10);
    // The press reports about 0.47, the listener sets 1 and is called again from within; setting 1
    // once more changes nothing, which ends the recursion.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(slider->Value(), 1);
}

TEST_F(SliderTest, ASliderThatDoesNotWorkIgnoresThePointer) {
    slider->interactable = false;
    Gesture(0, {100});
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(slider->Value(), 0);
}

} // namespace
} // namespace Engine::Testing
