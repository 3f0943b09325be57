// The play scene drawn through the SDL painter and looked at as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "chain/NodeManager.h"
#include "chain/NumberNode.h"
#include "core/GameStateManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "fx/NodeMaterialManger.h"
#include "support/PlayHarness.h"
#include "ui/CanvasManager.h"

namespace DrawTesting {
namespace {

using Engine::Color;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A screen rectangle (y up) as target pixels (y down).
struct PixelBox {
    int left, top, right, bottom;
};
PixelBox BoxOf(const Engine::RectTransform& rect) {
    const Engine::Rect screen = rect.ScreenRect();
    return {static_cast<int>(screen.x), static_cast<int>(kHeight - (screen.y + screen.height)),
            static_cast<int>(screen.x + screen.width), static_cast<int>(kHeight - screen.y)};
}

// A colour with its brightest channel raised to 1.
Color Hue(Color color) {
    const float top = std::max({color.r, color.g, color.b, 0.01f});
    return {color.r / top, color.g / top, color.b / top};
}

Color MeanColor(OffscreenTarget& target, const PixelBox& box) {
    Color sum{0, 0, 0, 0};
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const Color c = target.PixelAt(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
        }
    const float count = static_cast<float>((box.right - box.left) * (box.bottom - box.top));
    return {sum.r / count, sum.g / count, sum.b / count};
}

int BrightPixels(OffscreenTarget& target, const PixelBox& box) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const Color c = target.PixelAt(x, y);
            count += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
        }
    return count;
}

TEST(Picture, ChainBallsShowTheirValueColourWhereTheyAre) {
    PlayHarness game(HarnessOptions{.level = 20, .seed = 2});
    ASSERT_TRUE(game.Start());
    game.PlayWithBot(2);
    game.TickSeconds(8); // the rest of the opening run of balls rolls in
    OffscreenTarget target(kWidth, kHeight);
    game.Draw(target);

    const NodeMaterialManger* registry = NodeMaterialManger::Instance();
    ASSERT_NE(registry, nullptr);
    const Engine::Camera& camera = *game.Scene().mainCamera;
    int looked = 0, matched = 0;
    std::string mismatches;
    for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes()) {
        if (node == nullptr || !node->alive || Nodes::NumberNode::IsPropBall(node->value)) continue;
        const Engine::Renderer* body = node->meshRenderer.Get();
        ASSERT_NE(body, nullptr);
        const Color own = body->SharedMaterial()->GetColor();
        // A point of the body below its digits, clear of the highlight.
        const Engine::Vector3 centre = camera.WorldToScreenPoint(body->transform->Position());
        const Engine::Vector3 edge =
            camera.WorldToScreenPoint(body->transform->Position() + Engine::Vector3{0.25f, 0, 0});
        const float radius = edge.x - centre.x;
        const Color seen = Hue(target.PixelAt(static_cast<int>(centre.x),
                                              static_cast<int>(kHeight - centre.y + radius * 0.7f)));
        // Of every body colour, the ball's own must be the nearest in hue to what is seen
        // (shading darkens or lightens all of a colour's channels alike).
        float best = 10;
        Color nearest;
        for (const auto& material : registry->materials)
            if (material && ColorDistance(Hue(material->GetColor()), seen) < best) {
                best = ColorDistance(Hue(material->GetColor()), seen);
                nearest = material->GetColor();
            }
        ++looked;
        if (nearest == own)
            ++matched;
        else
            mismatches += " value " + std::to_string(node->value);
    }
    ASSERT_GE(looked, 10);
    // A ball may lie under a burst or another ball now and then; nearly all show their colour.
    EXPECT_GE(matched, looked - 1) << "mismatched:" << mismatches;
}

TEST(Picture, LevelNumberIsShownInTheBar) {
    PlayHarness game(HarnessOptions{.level = 12});
    ASSERT_TRUE(game.Start());
    game.TickSeconds(1);
    OffscreenTarget target(kWidth, kHeight);
    game.Draw(target);
    const Engine::Text* level = game.Scene().canvas->levelText.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text, "12");
    EXPECT_GT(BrightPixels(target, BoxOf(*level->GetRectTransform())), 40);
}

TEST(Picture, StartPanelDimsThePlayUntilTheFirstTap) {
    PlayHarness game(HarnessOptions{.level = 1});
    game.TickSeconds(0.5f);
    const Engine::RectTransform* title = game.Scene()
                                             .canvas->startPanel->transform->Find("Title")
                                             ->gameObject->GetComponent<Engine::RectTransform>();
    ASSERT_NE(title, nullptr);
    const PixelBox titleBox = BoxOf(*title);
    OffscreenTarget before(kWidth, kHeight);
    game.Draw(before);
    // A stretch of the floor inside the gutter's loop.
    const PixelBox floor{120, 250, 220, 350};
    const Color dimmed = MeanColor(before, floor);
    EXPECT_GT(BrightPixels(before, titleBox), 100);

    ASSERT_TRUE(game.Start());
    game.TickSeconds(0.3f); // the start panel's exit clip fades it out
    OffscreenTarget after(kWidth, kHeight);
    game.Draw(after);
    const Color lit = MeanColor(after, floor);
    EXPECT_EQ(BrightPixels(after, titleBox), 0);
    EXPECT_GT(lit.g, dimmed.g * 1.6f);
}

} // namespace
} // namespace DrawTesting
