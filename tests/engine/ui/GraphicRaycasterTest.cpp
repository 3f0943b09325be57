/*
 * Checks which graphics a screen point hits and in what order, topmost first. Each test builds a
 * small hierarchy at the canvas centre, casts at a canvas point and compares the names hit, so the
 * expected lists read from front to back. The tests then change one thing at a time (sibling
 * order, sorting, groups, enabled flags) and cast again without stepping a frame, so a cast has to
 * see the change at once.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDrawList.h"

namespace Engine::Testing {
namespace {

class GraphicRaycasterTest : public UIFixture {
protected:
    std::vector<std::string> HitNames(const std::vector<RaycastResult>& hits) const {
        std::vector<std::string> names;
        for (const RaycastResult& hit : hits)
            names.push_back(hit.gameObject->name);
        return names;
    }
    // Asks the fixture canvas's own raycaster, so graphics of nested or other canvases stay out of
    // the answer.
    std::vector<std::string> CanvasHits(Vector2 canvasPoint = {}) const {
        return HitNames(canvas->gameObject->GetComponent<GraphicRaycaster>()->Raycast(Screen(canvasPoint)));
    }
    // Goes through the event system, which merges the hits of several canvases into one order.
    std::vector<std::string> AllHits(Vector2 canvasPoint = {}) {
        return HitNames(EventSystem::Of(world).RaycastAll(Screen(canvasPoint)));
    }
};

using Names = std::vector<std::string>;

TEST_F(GraphicRaycasterTest, LaterSiblingsAndChildrenAreHitFirst) {
    Image* back = ImageNode("Back", canvas->transform, {}, {400, 400});
    ImageNode("BackChild", back->transform);
    ImageNode("Front", canvas->transform);
    ImageNode("Aside", canvas->transform, {300, 0});

    EXPECT_EQ(CanvasHits(), (Names{"Front", "BackChild", "Back"}));
    // Back spans -200 to 200, Front ends at 50 and Aside starts at 250, so x = 150 lies on Back
    // alone.
    EXPECT_EQ(CanvasHits({150, 0}), (Names{"Back"}));
    // Moving Back takes its child along, so both now come before Front.
    back->transform->SetAsLastSibling();
    EXPECT_EQ(CanvasHits(), (Names{"BackChild", "Back", "Front"}));
    EXPECT_EQ(CanvasHits({0, 500}), Names{});
}

TEST_F(GraphicRaycasterTest, HigherSortingOrderIsOnTopWhateverTheHierarchy) {
    Canvas* prompts = MakeCanvas("Prompts", canvas->transform);
    // Stretching lays the nested canvas over its parent, so Tile and Panel share the centre point.
    prompts->gameObject->GetComponent<RectTransform>()->Stretch();
    ImageNode("Tile", prompts->transform);
    ImageNode("Panel", canvas->transform);
    EXPECT_EQ(AllHits(), (Names{"Panel", "Tile"}))
        << "without its own sorting the nested canvas draws in place";
    EXPECT_EQ(CanvasHits(), Names{"Panel"}) << "each canvas casts its own graphics";

    // The order counts against the parent canvas once overriding is on: 200 lifts Tile above Panel
    // although Panel is the later sibling.
    prompts->overrideSorting = true;
    prompts->sortingOrder = 200;
    EXPECT_EQ(AllHits(), (Names{"Tile", "Panel"}));

    Canvas* overlay = MakeCanvas("Overlay");
    overlay->sortingOrder = 300;
    ImageNode("Popup", overlay->transform);
    EXPECT_EQ(AllHits(), (Names{"Popup", "Tile", "Panel"}));
    const std::vector<DrawnGraphic> drawn = GraphicsInDrawOrder(world);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn.front().graphic->gameObject->name, "Panel") << "drawn first, hit last";

    // The canvas is still enabled here; without its raycaster, its Tile just drops out of the
    // hits.
    prompts->gameObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(AllHits(), (Names{"Popup", "Panel"}));
}

TEST_F(GraphicRaycasterTest, CanvasGroupsThatDoNotBlockLetTouchesThrough) {
    ImageNode("Floor", canvas->transform, {}, {600, 600});
    RectTransform* panel = Node("Panel", canvas->transform, {}, {400, 400});
    ImageNode("Card", panel->transform);
    auto* group = panel->gameObject->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(CanvasHits(), Names{"Floor"});

    Image* sticker = ImageNode("Sticker", panel->transform);
    auto* own = sticker->gameObject->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_EQ(CanvasHits(), (Names{"Sticker", "Floor"})) << "a group that ignores its parents decides alone";
    // A disabled group has no say, so Sticker falls back under the panel's group, which lets
    // touches through.
    own->SetEnabled(false);
    EXPECT_EQ(CanvasHits(), Names{"Floor"});

    group->blocksRaycasts = true;
    group->alpha = 0; // invisible still blocks
    EXPECT_EQ(CanvasHits(), (Names{"Sticker", "Card", "Floor"}));
}

TEST_F(GraphicRaycasterTest, OnlyActiveEnabledTargetsAreHit) {
    // Each node up to Target covers the centre at 100 x 100 and is ruled out in a different way:
    // inactive, under an inactive parent, disabled, or not a raycast target.
    Image* off = ImageNode("Off", canvas->transform);
    off->gameObject->SetActive(false);
    RectTransform* hiddenPanel = Node("HiddenPanel", canvas->transform);
    ImageNode("InHiddenPanel", hiddenPanel->transform);
    hiddenPanel->gameObject->SetActive(false);
    ImageNode("Disabled", canvas->transform)->SetEnabled(false);
    ImageNode("Decoration", canvas->transform)->raycastTarget = false;
    ImageNode("Target", canvas->transform, {}, {10, 10});
    EXPECT_EQ(CanvasHits(), Names{"Target"});

    canvas->gameObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(CanvasHits(), Names{});
    EXPECT_EQ(AllHits(), Names{});
    // The raycaster comes back on first, so that the disabled canvas alone accounts for the empty
    // answer.
    canvas->gameObject->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    canvas->SetEnabled(false);
    EXPECT_EQ(AllHits(), Names{}) << "nothing is drawn without an enabled canvas";
}

} // namespace
} // namespace Engine::Testing
