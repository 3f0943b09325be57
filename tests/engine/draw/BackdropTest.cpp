// How often the kept still picture is painted again as the scene's renderers stop and move.
#include "engine/draw/Backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/PaintBuffer.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {
namespace {

// Keeps a picture whenever asked and counts how often it is painted.
class CountingPainter : public Painter {
public:
    Vector2 TargetSize() const override { return {100, 100}; }
    void Clear(Color) override {}
    ImageId LoadImage(const std::string&, int, int) override { return 0; }
    void DrawTriangles(ImageId, std::span<const PaintVertex>, std::span<const int>, Blend) override {}
    void DrawImage(ImageId, PixelRect, Color, float) override {}
    void DrawText(std::string_view, PixelRect, const TextStyle&) override {}
    Vector2 MeasureText(std::string_view, const TextStyle&) override { return {}; }
    void PushClip(PixelRect) override {}
    void PopClip() override {}
    bool BeginBackdrop() override {
        ++paints;
        return true;
    }
    bool DrawBackdrop() override { return paints > 0; }

    int paints = 0;
};

struct BackdropTest : ::testing::Test {
    static constexpr int kRenderers = 40;

    BackdropTest() {
        for (int i = 0; i < kRenderers; ++i)
            renderers.push_back(world.CreateGameObject("thing")->AddComponent<MeshRenderer>());
        places.assign(kRenderers, 0);
    }

    // One frame: each renderer draws a quad at its place.
    void Frame() {
        DrawContext context{painter, buffer};
        backdrop.Draw(painter, Color::Black(), renderers, context, [&](const Renderer& renderer, DrawContext& into) {
            const size_t i = static_cast<size_t>(std::find(renderers.begin(), renderers.end(), &renderer) -
                                                 renderers.begin());
            const float x = places[i];
            static constexpr std::array<int, 6> kQuad = {0, 1, 2, 0, 2, 3};
            const std::array<PaintVertex, 4> corners = {{
                {{x, 0}, {0, 0}, Color::White()},
                {{x + 1, 0}, {1, 0}, Color::White()},
                {{x + 1, 1}, {1, 1}, Color::White()},
                {{x, 1}, {0, 1}, Color::White()},
            }};
            into.painter.DrawTriangles(0, corners, kQuad);
        });
    }
    void MoveAll() {
        for (float& place : places)
            place += 1;
    }

    World world;
    std::vector<const Renderer*> renderers;
    std::vector<float> places;
    CountingPainter painter;
    PaintBuffer buffer;
    Backdrop backdrop;
};

// Renderers settle one a frame behind a change before them; taking each in as it settles
// would paint the picture on every one of those frames.
TEST_F(BackdropTest, RenderersComingToRestOneAfterAnotherArePaintedInAFewTimes) {
    for (int frame = 0; frame < 10; ++frame) {
        MoveAll();
        Frame();
    }
    EXPECT_EQ(painter.paints, 0) << "nothing is still";
    for (int frame = 0; frame < 4 * Backdrop::kStillFrames + kRenderers; ++frame)
        Frame();
    EXPECT_EQ(backdrop.Kept(), static_cast<size_t>(kRenderers)) << "all are kept in the end";
    EXPECT_LE(painter.paints, 4);

    // A kept renderer that moves is taken out at once.
    const int before = painter.paints;
    places[kRenderers / 2] += 5;
    Frame();
    EXPECT_EQ(backdrop.Kept(), static_cast<size_t>(kRenderers / 2));
    EXPECT_EQ(painter.paints, before + 1);
}

} // namespace
} // namespace Engine
