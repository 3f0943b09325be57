/*
 * Checks how nested canvas groups fade a graphic: the alphas of the enabled groups above it
 * multiply, and the graphic's own colour alpha stays out of that product until DrawColor.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "engine/ui/UIDrawList.h"

namespace Engine::Testing {
namespace {

using CanvasGroupTest = UIFixture;

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    RectTransform* panel = Node("Panel", canvas->transform);
    auto* outer = panel->gameObject->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* row = Node("Row", panel->transform);
    auto* inner = row->gameObject->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    Image* icon = ImageNode("Icon", row->transform);
    icon->color = Color(1, 1, 1, 0.8f);

    // The two groups give 0.5 * 0.5 = 0.25; DrawColor also multiplies in the icon's own 0.8,
    // giving 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*icon->gameObject), 0.25f);
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.2f);
    const std::vector<DrawnGraphic> drawn = GraphicsInDrawOrder(world);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].alpha, 0.25f) << "what the host draws with";
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*icon->gameObject), 0.5f);
    // Disabling inner also voids its ignoreParentGroups, so the 0.5 now comes from outer.
    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*icon->gameObject), 0.5f) << "a disabled group does not count";
}

} // namespace
} // namespace Engine::Testing
