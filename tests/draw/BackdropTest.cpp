// The kept still picture under the scene: the painter's side (a render target of the target's
// size) and the scene drawer's (the picture is shown only while it holds what would be drawn).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "engine/draw/Backdrop.h"
#include "engine/draw/SceneDrawer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/OffscreenTarget.h"
#include "support/PlayHarness.h"

namespace DrawTesting {
namespace {

using Engine::Color;

void FillRect(Engine::Painter& painter, float x, float y, float w, float h, Color color) {
    const std::array<Engine::PaintVertex, 4> corners = {{
        {{x, y}, {0, 0}, color},
        {{x + w, y}, {1, 0}, color},
        {{x + w, y + h}, {1, 1}, color},
        {{x, y + h}, {0, 1}, color},
    }};
    static constexpr std::array<int, 6> kQuad = {0, 1, 2, 0, 2, 3};
    painter.DrawTriangles(0, corners, kQuad);
}

TEST(SdlPainterBackdrop, HoldsWhatWasDrawnIntoItAndOnlyForTheTargetSizeItWasMadeFor) {
    OffscreenTarget target(120, 80);
    Desktop::SdlPainter& painter = target.Painter();
    EXPECT_FALSE(painter.DrawBackdrop()) << "none made yet";
    painter.Clear(Color::Black());
    ASSERT_TRUE(painter.BeginBackdrop());
    painter.Clear(Color::Blue());
    FillRect(painter, 10, 10, 30, 30, Color::Red());
    painter.EndBackdrop();
    // Nothing of it reached the target; drawing goes on into the target.
    EXPECT_LT(ColorDistance(target.PixelAt(20, 20), Color::Black()), 0.01f);
    FillRect(painter, 100, 60, 10, 10, Color::Green());
    EXPECT_LT(ColorDistance(target.PixelAt(105, 65), Color::Green()), 0.01f);

    painter.Clear(Color::White());
    ASSERT_TRUE(painter.DrawBackdrop());
    EXPECT_LT(ColorDistance(target.PixelAt(20, 20), Color::Red()), 0.01f);
    EXPECT_LT(ColorDistance(target.PixelAt(105, 65), Color::Blue()), 0.01f) << "it covers the target";

    // A host drawing through a smaller viewport has a smaller target: the picture no longer fits.
    const SDL_Rect viewport{0, 0, 60, 80};
    SDL_RenderSetViewport(painter.Renderer(), &viewport);
    EXPECT_FALSE(painter.DrawBackdrop());
    ASSERT_TRUE(painter.BeginBackdrop());
    painter.Clear(Color::Green());
    painter.EndBackdrop();
    painter.Clear(Color::Black());
    ASSERT_TRUE(painter.DrawBackdrop());
    EXPECT_LT(ColorDistance(target.PixelAt(30, 40), Color::Green()), 0.01f);
    EXPECT_LT(ColorDistance(target.PixelAt(90, 40), Color::Blue()), 0.01f) << "outside the viewport";
    // Render targets lost by the renderer: nothing is shown from the lost picture.
    painter.ForgetBackdrop();
    EXPECT_FALSE(painter.DrawBackdrop());
}

constexpr int kWidth = 270;
constexpr int kHeight = 480;

constexpr int kFewPixels = 8;

// Pixels of two pictures that differ by more than a rounding, in their top `rows`.
int PixelsApart(OffscreenTarget& a, OffscreenTarget& b, int rows = kHeight) {
    int apart = 0;
    for (int y = 0; y < rows; y += 2)
        for (int x = 0; x < a.Width(); x += 2)
            apart += ColorDistance(a.PixelAt(x, y), b.PixelAt(x, y)) > 0.02f;
    return apart;
}

// Draws frames of the still scene until its kept picture holds the same renderers a while.
bool DrawUntilSettled(PlayHarness& game, OffscreenTarget& target) {
    size_t last = 0;
    int same = 0;
    for (int frame = 0;
         frame < 4 * Engine::Backdrop::kStillFrames + 2 * static_cast<int>(Engine::Backdrop::kMostRecorded);
         ++frame) {
        game.Draw(target);
        const size_t kept = Engine::SceneBackdropRenderers();
        same = kept == last ? same + 1 : 0;
        last = kept;
        if (kept > 0 && same >= Engine::Backdrop::kStillFrames) return true;
    }
    return false;
}

struct StillChange {
    std::string name;
    std::function<void(PlayHarness&, OffscreenTarget&)> apply;
};

void PrintTo(const StillChange& change, std::ostream* out) {
    *out << change.name;
}

// The scene drawn until its ground comes from the kept picture, then changed: the next frame
// shows what a painter that never kept anything draws.
class SceneBackdropTest : public ::testing::TestWithParam<StillChange> {};

TEST_P(SceneBackdropTest, AfterAChangeTheFrameIsTheFreshlyDrawnOne) {
    PlayHarness game({.level = 2, .seed = 4, .width = kWidth, .height = kHeight});
    OffscreenTarget kept(kWidth, kHeight);
    ASSERT_TRUE(DrawUntilSettled(game, kept)) << "the ground is kept";
    {
        OffscreenTarget fresh(kWidth, kHeight);
        game.Draw(fresh);
        EXPECT_LE(PixelsApart(kept, fresh), kFewPixels) << "the kept picture is what would be drawn";
    }
    OffscreenTarget before(kWidth, kHeight);
    game.Draw(before);
    ASSERT_TRUE(DrawUntilSettled(game, kept));

    GetParam().apply(game, kept);
    game.Draw(kept);
    OffscreenTarget fresh(kWidth, kHeight);
    const bool smaller = GetParam().name == "ViewSize";
    if (smaller) {
        const SDL_Rect half{0, 0, kWidth, kHeight / 2};
        SDL_RenderSetViewport(fresh.Painter().Renderer(), &half);
    }
    game.Draw(fresh);
    // A stale ground would differ over thousands of pixels; a painter that packed its pictures
    // at other places of its atlas may round a few texels otherwise.
    EXPECT_LE(PixelsApart(kept, fresh, smaller ? kHeight / 2 : kHeight), kFewPixels);
    EXPECT_GT(PixelsApart(before, fresh, smaller ? kHeight / 2 : kHeight), kFewPixels) << "the change shows";
}

Engine::MeshRenderer* Ground(PlayHarness& game) {
    Engine::GameObject* plane = game.World().Find("Plane");
    return plane ? plane->GetComponent<Engine::MeshRenderer>() : nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneBackdropTest,
    ::testing::Values(StillChange{"CameraMoved",
                                  [](PlayHarness& game, OffscreenTarget&) {
                                      game.Scene().mainCamera->transform->Translate({0.4f, 0, 0.3f});
                                  }},
                      StillChange{"GroundMoved",
                                  [](PlayHarness& game, OffscreenTarget&) {
                                      Engine::MeshRenderer* ground = Ground(game);
                                      ASSERT_NE(ground, nullptr);
                                      ground->transform->Translate({0.5f, 0, 0});
                                  }},
                      StillChange{"GroundTinted",
                                  [](PlayHarness& game, OffscreenTarget&) {
                                      Engine::MeshRenderer* ground = Ground(game);
                                      ASSERT_NE(ground, nullptr);
                                      ground->GetMaterial()->SetColor(Color(0.5f, 0.7f, 1.0f));
                                  }},
                      StillChange{"SurroundGoneAndClearColour",
                                  [](PlayHarness& game, OffscreenTarget&) {
                                      Engine::GameObject* surround = game.World().Find("Surround");
                                      ASSERT_NE(surround, nullptr);
                                      surround->SetActive(false);
                                      game.Scene().mainCamera->backgroundColor = Color(0.9f, 0.1f, 0.1f);
                                  }},
                      StillChange{"ViewSize",
                                  [](PlayHarness&, OffscreenTarget& target) {
                                      const SDL_Rect half{0, 0, kWidth, kHeight / 2};
                                      SDL_RenderSetViewport(target.Painter().Renderer(), &half);
                                  }}),
    [](const ::testing::TestParamInfo<StillChange>& info) { return info.param.name; });

} // namespace
} // namespace DrawTesting
