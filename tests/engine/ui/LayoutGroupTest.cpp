/*
 * Checks where layout groups put their children and how large a fitter makes the group. Each test
 * makes one group with MakeGroup, adds children to it with Child and runs a frame, since the
 * positions are read after the driver has stepped. Rectangles are in canvas units with y upwards,
 * so a column's later children have smaller y.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace Engine::Testing {
namespace {

class LayoutGroupTest : public UIFixture {
protected:
    // Must run before Child and Laid, which both work on the group stored here.
    template <class Group> Group* MakeGroup(Vector2 size) {
        group = Node("Content", canvas->transform, {}, size);
        return group->gameObject->AddComponent<Group>();
    }
    RectTransform* Child(Vector2 size) {
        return Node("Child" + std::to_string(group->transform->ChildCount()), group->transform, {}, size);
    }
    // Canvas rectangles of the group's children, after the frame's layout.
    std::vector<Rect> Laid() {
        driver.Step();
        std::vector<Rect> rects;
        for (Transform* child : group->transform->Children())
            rects.push_back(child->gameObject->GetComponent<RectTransform>()->CanvasRect());
        return rects;
    }

    RectTransform* group = nullptr; // 300 wide: -150 ... 150 across the canvas
};

using Rects = std::vector<Rect>;

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    auto* column = MakeGroup<VerticalLayoutGroup>({300, 500});
    column->padding = {5, 5, 10, 10};
    column->spacing = 10;
    for (int i = 0; i < 3; ++i)
        Child({100, 50});
    // The top edge is 250; less 10 of padding and 50 of height, the first child starts at y = 190.
    // Each next one is 50 + 10 lower, and x is -150 + 5.
    EXPECT_EQ(Laid(), (Rects{{-145, 190, 100, 50}, {-145, 130, 100, 50}, {-145, 70, 100, 50}}));

    column->childAlignment = TextAnchor::MiddleCenter;
    // Three children and two gaps make 170, centred from 85 down to -85, so the first starts at 85
    // - 50 = 35.
    EXPECT_EQ(Laid(), (Rects{{-50, 35, 100, 50}, {-50, -25, 100, 50}, {-50, -85, 100, 50}}));

    group->transform->GetChild(1)->gameObject->SetActive(false);
    group->transform->GetChild(2)->gameObject->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Laid still returns three rectangles, as it walks hidden and ignored children too; the first
    // is the one the group places.
    const Rects laid = Laid();
    EXPECT_EQ(laid[0], (Rect{-50, -25, 100, 50})) << "hidden and ignored children take no room";
}

TEST_F(LayoutGroupTest, HorizontalGroupSizesChildrenToTheirTextWhenItControlsThem) {
    auto* row = MakeGroup<HorizontalLayoutGroup>({300, 100});
    row->spacing = 4;
    row->childAlignment = TextAnchor::LowerRight;
    row->childControlWidth = row->childControlHeight = true;
    for (const char* text : {"ab", "abcd"}) {
        auto* label = Child({999, 999})->gameObject->AddComponent<Text>();
        label->text = text;
        label->fontSize = 20;
    }
    // At size 20 a narrow character is 11 wide: 22 and 44, with the gap 70. Held to the right
    // edge, the row starts at 150 - 70 = 80 and the second label at 80 + 22 + 4 = 106.
    EXPECT_EQ(Laid(), (Rects{{80, -50, 22, 24}, {106, -50, 44, 24}}));
    EXPECT_EQ(row->PreferredSize(), Vector2(70, 24));
}

TEST_F(LayoutGroupTest, SizeFitterGrowsTheContentToItsChildren) {
    auto* column = MakeGroup<VerticalLayoutGroup>({0, 0});
    column->spacing = 10;
    column->padding.top = column->padding.bottom = 5;
    auto* fitter = group->gameObject->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i)
        Child({100, 100});
    Child({120, 30})->gameObject->AddComponent<LayoutElement>()->preferredHeight = 60;
    driver.Step();
    // Height is 5 + 4 * 100 + 30 + 4 * 10 + 5 = 480. The last child counts with its own 30, not
    // its preferred 60, and its 120 is the widest.
    EXPECT_EQ(group->GetRect().Size(), Vector2(120, 480))
        << "each child's own size: the group does not control them";

    column->childControlHeight = true;
    driver.Step();
    EXPECT_EQ(group->GetRect().Size(), Vector2(120, 5 + 4 * 0 + 60 + 10 * 4 + 5))
        << "sized children: 0 without a size of their own";
}

} // namespace
} // namespace Engine::Testing
