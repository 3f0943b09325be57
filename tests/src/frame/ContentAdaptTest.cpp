/*
 * Checks how ContentAdapt resizes a list's content area to suit its children, using a real layout
 * group for spacing and padding. Each test builds the area with Content, adds square items with
 * Child, calls StartToAdapt and reads the resulting size. Content must come first, because it sets
 * the pointer that Child uses as parent.
 */
#include "frame/ContentAdapt.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "support/GameTest.h"

using Engine::GameObject;
using Engine::RectTransform;
using Frame::ContentAdapt;
using Frame::LayoutType;

namespace {

class ContentAdaptTest : public GameTesting::GameTest {
protected:
    // A list's content area, 200 x 50 and held to its parent's upper-left corner, with its
    // layout group (spacing 10, paddings 5) and the adapter.
    ContentAdapt* Content(LayoutType type) {
        GameObject* object = Make("Content");
        content = object->AddComponent<RectTransform>();
        // With both anchors on one point the size is offsetMax minus offsetMin: 200 - 0 wide and 0
        // - (-50) = 50 high.
        content->anchorMin = content->anchorMax = content->pivot = {0, 1};
        content->offsetMin = {0, -50};
        content->offsetMax = {200, 0};
        // The cast gives both branches of the conditional a common type, as the two group classes
        // are unrelated pointers to the compiler.
        Engine::HorizontalOrVerticalLayoutGroup* group =
            type == LayoutType::Vertical ? static_cast<Engine::HorizontalOrVerticalLayoutGroup*>(
                                               object->AddComponent<Engine::VerticalLayoutGroup>())
                                         : object->AddComponent<Engine::HorizontalLayoutGroup>();
        group->spacing = 10;
        group->padding = {5, 5, 5, 5};
        auto* adapt = object->AddComponent<ContentAdapt>();
        adapt->type = type;
        return adapt;
    }
    RectTransform* Child(float size) {
        auto* rect = Make("Item", content->gameObject)->AddComponent<RectTransform>();
        rect->SetSizeDelta({size, size});
        return rect;
    }

    RectTransform* content = nullptr;
};

TEST_F(ContentAdaptTest, TheContentFitsItsChildrenSpacingAndPadding) {
    const struct {
        LayoutType type;
        Engine::Vector2 size;
    } cases[] = {{LayoutType::Vertical, {0, 440}}, {LayoutType::Horizontal, {340, 50}}};
    for (const auto& c : cases) {
        ContentAdapt* adapt = Content(c.type);
        for (int i = 0; i < 4; ++i)
            Child(100);
        adapt->StartToAdapt(false);
        EXPECT_EQ(content->SizeDelta(), c.size) << static_cast<int>(c.type);
    }
}

TEST_F(ContentAdaptTest, TheChildSizeIsMeasuredOnceUnlessReset) {
    ContentAdapt* adapt = Content(LayoutType::Vertical);
    RectTransform* first = Child(100);
    adapt->StartToAdapt(false);
    first->SetSizeDelta({50, 50});
    adapt->StartToAdapt(false);
    // The item is now 50 high, but the kept measure still counts: 100 + 5 + 5 = 110. Only the
    // reset below gives 50 + 5 + 5 = 60.
    EXPECT_EQ(content->SizeDelta().y, 110);
    adapt->StartToAdapt(true);
    EXPECT_EQ(content->SizeDelta().y, 60);
}

TEST_F(ContentAdaptTest, AnEmptyListIsLeftAsItIs) {
    ContentAdapt* adapt = Content(LayoutType::Vertical);
    adapt->StartToAdapt(true);
    EXPECT_EQ(content->SizeDelta(), Engine::Vector2(200, 50));
    // With no child there is nothing to measure, so even a reset leaves no height behind.
    EXPECT_EQ(adapt->height, -1);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

} // namespace
