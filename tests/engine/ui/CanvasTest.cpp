/*
 * Checks where UI rectangles end up for given anchors, offsets, pivots, transforms and screen
 * sizes, and how points convert between screen, canvas and local space. A test builds nodes under
 * the fixture's canvas, changes fields or the screen, then reads the geometry back; no frame is
 * stepped, so the getters must reflect a change themselves. Canvas rectangles are measured from
 * the canvas centre, so at 1080 x 1920 and scale 1 they run from (-540, -960) to (540, 960), while
 * screen rectangles count pixels from the lower-left corner.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::Testing {
namespace {

// The tolerance is absolute and per component; printing the whole rectangle shows the other values
// when one is off.
void ExpectNear(Rect actual, Rect expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << actual;
    EXPECT_NEAR(actual.y, expected.y, eps) << actual;
    EXPECT_NEAR(actual.width, expected.width, eps) << actual;
    EXPECT_NEAR(actual.height, expected.height, eps) << actual;
}

void ExpectNear(Vector2 actual, Vector2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << actual;
    EXPECT_NEAR(actual.y, expected.y, eps) << actual;
}

using CanvasTest = UIFixture;

// One row of the scaling table: the inputs, and in scale the screen pixels per canvas unit they
// must give.
struct Scaling {
    int screenWidth;
    int screenHeight;
    CanvasScaler::ScaleMode mode;
    float match;
    float scale;
};

class CanvasScalingTest : public UIFixture, public ::testing::WithParamInterface<Scaling> {};

TEST_P(CanvasScalingTest, RootCanvasCoversTheScreenInReferenceUnits) {
    const Scaling& setting = GetParam();
    Screen::SetResolution(setting.screenWidth, setting.screenHeight);
    auto* scaler = canvas->gameObject->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = setting.mode;
    // Set for every row, though only the ConstantPixelSize row expects 2: the other mode has to
    // ignore it.
    scaler->scaleFactor = 2;
    scaler->matchWidthOrHeight = setting.match;

    // For 1080 x 2400 at scale 1.25 this is 864 x 1920 units, so the rectangle is {-432, -960,
    // 864, 1920}.
    const float width = setting.screenWidth / setting.scale;
    const float height = setting.screenHeight / setting.scale;
    EXPECT_NEAR(canvas->ScaleFactor(), setting.scale, 1e-4f);
    ExpectNear(canvas->gameObject->GetComponent<RectTransform>()->GetRect(),
               {-width / 2, -height / 2, width, height}, 0.05f);

    // A node in the upper-right corner lands in the screen's upper-right corner.
    RectTransform* corner = Node("Corner", canvas->transform, {}, {100, 50});
    // The anchored position places the pivot relative to the anchors, so it is set after them.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    corner->SetAnchoredPosition({0, 0});
    ExpectNear(corner->ScreenRect(),
               {setting.screenWidth - 100 * setting.scale, setting.screenHeight - 50 * setting.scale,
                100 * setting.scale, 50 * setting.scale},
               0.05f);
    // Overlay world units are pixels: the node's pivot sits at its screen point.
    const Vector3 pivot = corner->transform->Position();
    ExpectNear({pivot.x, pivot.y},
               {static_cast<float>(setting.screenWidth), static_cast<float>(setting.screenHeight)}, 0.05f);
}

// The rows fit a reference of 1080 x 1920. Match 0 follows the width: 540 / 1080 = 0.5, and a
// height of 2400 changes nothing. Match 1 follows the height: 2400 / 1920 = 1.25. Match 0.5 blends
// the ratios 2160 / 1080 = 2 and 1920 / 1920 = 1 geometrically, 2^0.5 * 1^0.5 = 1.414, where a
// plain average would give 1.5.
INSTANTIATE_TEST_SUITE_P(
    ScreenSizes, CanvasScalingTest,
    ::testing::Values(Scaling{1080, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 1},
                      Scaling{540, 960, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 0.5f},
                      Scaling{1080, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 1},
                      Scaling{1080, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, 1.25f},
                      Scaling{2160, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, 1.41421356f},
                      Scaling{1080, 1920, CanvasScaler::ScaleMode::ConstantPixelSize, 0, 2}));

TEST_F(CanvasTest, StretchedNodeKeepsItsOffsetsFromTheParentsEdges) {
    RectTransform* panel = Node("Panel", canvas->transform);
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    panel->offsetMin = {10, 20};
    panel->offsetMax = {-30, -40};

    // The panel runs from (-540 + 10, -960 + 20) to (540 - 30, 960 - 40), so it is 1040 x 1860.
    // GetRect measures from the panel's own pivot, in its middle, and CanvasRect from the canvas
    // centre. Uneven offsets put that pivot at (-10, -10).
    ExpectNear(panel->GetRect(), {-520, -930, 1040, 1860});
    ExpectNear(panel->CanvasRect(), {-530, -940, 1040, 1860});
    EXPECT_EQ(panel->transform->LocalPosition(), Vector3(-10, -10, 0));

    Screen::SetResolution(1080, 2400); // a taller screen: the panel stretches with the canvas
    // The canvas now runs from -1200 to 1200 in height: the bottom is -1200 + 20 = -1180 and the
    // height 2400 - 20 - 40 = 2340.
    ExpectNear(panel->CanvasRect(), {-530, -1180, 1040, 2340});
}

TEST_F(CanvasTest, AnchoredNodeFollowsItsCornerWhenTheCanvasChanges) {
    RectTransform* badge = Node("Badge", canvas->transform, {}, {200, 100});
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    badge->SetAnchoredPosition({-20, -30});
    // The pivot is at (540 - 20, 960 - 30) = (520, 930); less the size, the lower-left corner is
    // (320, 830).
    ExpectNear(badge->CanvasRect(), {320, 830, 200, 100});
    EXPECT_EQ(badge->AnchoredPosition(), Vector2(-20, -30));

    Screen::SetResolution(1080, 2400);
    ExpectNear(badge->CanvasRect(), {320, 1070, 200, 100});
    // Going from canvas to screen adds half the screen: 320 + 540 = 860 and 1070 + 1200 = 2270.
    ExpectNear(badge->ScreenRect(), {860, 2270, 200, 100});
    EXPECT_EQ(badge->AnchoredPosition(), Vector2(-20, -30));
}

TEST_F(CanvasTest, NestedNodesCompoundPositionScaleAndRotation) {
    RectTransform* frame = Node("Frame", canvas->transform, {100, 0}, {400, 400});
    frame->transform->SetLocalScale({2, 2, 1});
    RectTransform* inner = Node("Inner", frame->transform);
    inner->Stretch();
    inner->offsetMin = {10, 10};
    inner->offsetMax = {-10, -10};
    // Inner is 380 x 380 in the frame's units and 760 x 760 once doubled, centred on the frame's
    // (100, 0): 100 - 380 = -280.
    ExpectNear(inner->CanvasRect(), {-280, -380, 760, 760});

    frame->transform->SetLocalEulerAngles({0, 0, 90}); // a quarter turn about the frame's pivot
    RectTransform* tab = Node("Tab", frame->transform, {150, 0}, {20, 10});
    // Doubled, the tab is 40 x 20 with its centre 300 to the right of the frame's pivot. The
    // quarter turn puts it 300 above and swaps the sides, so it covers 90 to 110 across and 280 to
    // 320 up. The hit test must follow the turn too: (115, 300) is 5 units outside.
    ExpectNear(tab->CanvasRect(), {90, 280, 20, 40});
    EXPECT_TRUE(tab->ContainsScreenPoint(Screen({95, 315})));
    EXPECT_FALSE(tab->ContainsScreenPoint(Screen({115, 300})));
}

TEST_F(CanvasTest, MovedTransformCarriesItsRectangle) {
    RectTransform* label = Node("Label", canvas->transform, {0, 0}, {300, 80});
    label->transform->SetLocalPosition({50, 60, 5});
    EXPECT_EQ(label->AnchoredPosition(), Vector2(50, 60));
    EXPECT_EQ(label->SizeDelta(), Vector2(300, 80));

    // Re-parented keeping its world place: same canvas rectangle under the new parent.
    RectTransform* holder = Node("Holder", canvas->transform, {-200, 100}, {10, 10});
    const Rect before = label->CanvasRect();
    label->transform->SetParent(holder->transform, true);
    ExpectNear(label->CanvasRect(), before);
    // The holder sits at (-200, 100), so the same place is (50 + 200, 60 - 100) from it.
    EXPECT_EQ(label->AnchoredPosition(), Vector2(250, -40));

    // Re-parented keeping its local values: same anchored place under the new parent.
    label->transform->SetParent(canvas->transform, false);
    EXPECT_EQ(label->AnchoredPosition(), Vector2(250, -40));
    ExpectNear(label->CanvasRect(), {100, -80, 300, 80});
    EXPECT_EQ(label->transform->LocalPosition().z, 5) << "depth is left alone";
}

TEST_F(CanvasTest, ScreenPointsConvertIntoAndOutOfRectangles) {
    RectTransform* box = Node("Box", canvas->transform, {100, 200}, {50, 50});
    box->transform->SetLocalScale({2, 2, 1});
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, Screen({120, 180}), nullptr, local));
    // The point is (20, -20) from the box's pivot in canvas units; undoing the scale of 2 gives
    // (10, -10).
    ExpectNear(local, {10, -10});
    // The doubled box covers 50 to 150 across and 150 to 250 up.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, Screen({149, 249})));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, Screen({151, 200})));

    Vector3 world;
    // This pixel lies outside the box, at (160, 40) on the canvas: the conversion works on the
    // rectangle's whole plane, not just within its edges.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*box, {700, 1000}, nullptr, world));
    ExpectNear(RectTransformUtility::WorldToScreenPoint(nullptr, world), {700, 1000});

    box->transform->SetLocalScale({0, 0, 1}); // scaled away: no point of the screen is on it
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, Screen({100, 200})));
}

TEST_F(CanvasTest, CameraCanvasFillsTheCamerasViewAtItsPlaneDistance) {
    GameObject* eye = world.CreateGameObject("UICamera");
    eye->transform->SetPosition({3, 2, -10});
    auto* camera = eye->AddComponent<Camera>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 50;

    RectTransform* box = Node("Box", canvas->transform, {-300, 700}, {50, 50});
    // The camera stands away from the origin, so the point matches only if the canvas follows it.
    // The z of the result is the depth in front of the camera, which must equal planeDistance.
    const Vector3 screen = camera->WorldToScreenPoint(box->transform->Position());
    ExpectNear({screen.x, screen.y}, Screen({-300, 700}), 0.05f);
    EXPECT_NEAR(screen.z, 50, 1e-3f);

    // The same camera inside the canvas's own tree would move with it: placed as an overlay.
    eye->transform->SetParent(canvas->transform);
    // Runs the layout without a frame, so the position read next reflects the camera's new parent.
    Canvas::ForceUpdateCanvases();
    const Vector3 pivot = box->transform->Position();
    ExpectNear({pivot.x, pivot.y}, Screen({-300, 700}), 0.05f);
}

TEST_F(CanvasTest, NestedCanvasSortsByItsOwnOrderOnlyWithOverrideSorting) {
    Canvas* prompts = MakeCanvas("Prompts", canvas->transform);
    prompts->sortingOrder = 200;
    EXPECT_FALSE(prompts->IsRootCanvas());
    EXPECT_EQ(prompts->RootCanvas(), canvas);
    EXPECT_EQ(prompts->EffectiveSortingOrder(), 0);
    prompts->overrideSorting = true;
    EXPECT_EQ(prompts->EffectiveSortingOrder(), 200);
    // Overriding the sorting does not detach the scale from the root canvas.
    EXPECT_FLOAT_EQ(prompts->ScaleFactor(), canvas->ScaleFactor());
}

} // namespace
} // namespace Engine::Testing
