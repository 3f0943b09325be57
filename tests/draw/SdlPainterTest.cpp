/*
 * Draws small shapes, pictures and text through the SDL painter and reads pixels back to see what
 * arrived. The tests share a fixture that gives each of them a black 200 by 100 target and a
 * scratch folder for the picture files it writes. Drawing goes in through FillRect, DrawTriangles
 * or DrawText and comes out through PixelAt, which flushes first, so a test may look straight
 * after drawing. Colours are compared with a tolerance, since channels are stored in eight bits.
 */
#include "desktop/sdl/SdlPainter.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/OffscreenTarget.h"

namespace DrawTesting {
namespace {

using Engine::Color;
using Engine::PaintVertex;
using Engine::Vector2;

// Two triangles that share the diagonal from corner 0 to corner 2; the order matches the corners
// FillRect lists.
constexpr std::array<int, 6> kQuad = {0, 1, 2, 0, 2, 3};

// The texture coordinates run from 0 to 1 over the rectangle, so a picture is stretched to fill it
// whole. With the default image 0 there is no picture and the colour alone is drawn.
void FillRect(Engine::Painter& painter, float x, float y, float w, float h, Color color,
              Engine::ImageId image = 0, Engine::Blend blend = Engine::Blend::Alpha) {
    const std::array<PaintVertex, 4> corners = {{
        {{x, y}, {0, 0}, color},
        {{x + w, y}, {1, 0}, color},
        {{x + w, y + h}, {1, 1}, color},
        {{x, y + h}, {0, 1}, color},
    }};
    painter.DrawTriangles(image, corners, kQuad, blend);
}

// Pixels in a box that are far from the colour.
int PixelsUnlike(OffscreenTarget& target, int x0, int y0, int x1, int y1, Color color) {
    // A pixel counts when one of its channels is more than 0.3 off, so faint smoothing at the edge
    // of a glyph is not counted. The right and bottom bounds are exclusive.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += ColorDistance(target.PixelAt(x, y), color) > 0.3f;
    return count;
}

// GoogleTest builds a new fixture for each test, so no test sees another's pixels, loaded pictures
// or open clips.
struct SdlPainterTest : ::testing::Test {
    SdlPainterTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("plinkaroo-paint-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Tests that look for untouched pixels compare them with this black.
        target.Painter().Clear(Color::Black());
    }
    ~SdlPainterTest() override { std::filesystem::remove_all(folder); }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to a loader.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path folder;
    OffscreenTarget target{200, 100};
};

TEST_F(SdlPainterTest, DrawsSvgAndPngPicturesAndFlatShapesForUnreadableFiles) {
    Desktop::SdlPainter& painter = target.Painter();
    const std::string svg = Write("red.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                             "<rect width='10' height='10' fill='#ff0000'/></svg>");
    const std::string png = (folder / "blue.png").string();
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
    // IMG_SavePNG returns 0 on success; without the file the PNG part below would test nothing.
    ASSERT_EQ(IMG_SavePNG(blue, png.c_str()), 0);
    SDL_FreeSurface(blue);

    const Engine::ImageId red = painter.LoadImage(svg, 32, 0);
    ASSERT_NE(red, 0u);
    // Asking again for the same file with the same numbers must give the same id, not a second
    // copy.
    EXPECT_EQ(painter.LoadImage(svg, 32, 0), red);
    const Engine::ImageId pngImage = painter.LoadImage(png);
    ASSERT_NE(pngImage, 0u);
    EXPECT_NE(pngImage, red);
    testing::internal::CaptureStderr();
    const Engine::ImageId missing = painter.LoadImage((folder / "missing.svg").string(), 32, 0);
    // The missing file is asked for once more with another number, 64 for 32, to show that the
    // complaint is tied to the file and not to each request.
    painter.LoadImage((folder / "missing.svg").string(), 64, 0);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing, 0u);
    EXPECT_NE(reported.find("missing.svg"), std::string::npos);
    // The first and the last place of the phrase are the same only if it does not occur a second
    // time.
    EXPECT_EQ(reported.find("cannot read"), reported.rfind("cannot read")) << "reported once: " << reported;

    FillRect(painter, 10, 10, 40, 40, Color::White(), red);
    FillRect(painter, 60, 10, 40, 40, Color::White(), pngImage);
    // The missing picture's id is 0, so the rectangle comes out in its plain tint and the shape
    // stays visible.
    FillRect(painter, 110, 10, 40, 40, Color::Green(), missing);
    EXPECT_LT(ColorDistance(target.PixelAt(30, 30), Color::Red()), 0.05f);
    EXPECT_LT(ColorDistance(target.PixelAt(80, 30), Color::Blue()), 0.05f);
    EXPECT_LT(ColorDistance(target.PixelAt(130, 30), Color::Green()), 0.05f);
    // The tint multiplies the picture.
    FillRect(painter, 10, 60, 30, 30, Color(0.5f, 0.5f, 0.5f), red);
    // Red (1, 0, 0) times the grey tint (0.5, 0.5, 0.5) gives (0.5, 0, 0).
    EXPECT_LT(ColorDistance(target.PixelAt(25, 75), Color(0.5f, 0, 0)), 0.05f);
}

TEST_F(SdlPainterTest, ClipsNestAndComeOff) {
    Desktop::SdlPainter& painter = target.Painter();
    painter.PushClip({0, 0, 50, 50});
    // The clips intersect: 0 to 50 with 25 to 125 leaves 25 to 50 on both axes. So (30, 30) is
    // painted, while (10, 10) and (60, 60) each lie inside one of the two clips and stay black.
    painter.PushClip({25, 25, 100, 100});
    FillRect(painter, 0, 0, 200, 100, Color::White());
    EXPECT_LT(ColorDistance(target.PixelAt(30, 30), Color::White()), 0.01f);
    EXPECT_LT(ColorDistance(target.PixelAt(10, 10), Color::Black()), 0.01f); // outside the inner clip
    EXPECT_LT(ColorDistance(target.PixelAt(60, 60), Color::Black()), 0.01f); // outside the outer one
    painter.PopClip();
    // The overlap of 150 to 160 with 0 to 50 is empty. An empty clip must hide everything and not
    // be taken for no clip at all, or the red would show at (155, 5).
    painter.PushClip({150, 0, 10, 10}); // apart from the outer clip: nothing shows
    FillRect(painter, 0, 0, 200, 100, Color::Red());
    EXPECT_LT(ColorDistance(target.PixelAt(155, 5), Color::Black()), 0.01f);
    painter.PopClip();
    painter.PopClip();
    painter.PopClip(); // one too many changes nothing
    FillRect(painter, 0, 60, 200, 40, Color::Green());
    // This point lies outside both earlier clips, so green here shows that none is left in force
    // after the extra pop.
    EXPECT_LT(ColorDistance(target.PixelAt(180, 80), Color::Green()), 0.01f);
}

// A large picture not asked for in a while is let go; asked for again it is read again and
// draws as before. One asked for every frame stays.
TEST_F(SdlPainterTest, LetsGoOfLargePicturesNotAskedForLately) {
    Desktop::SdlPainter& painter = target.Painter();
    const std::string big = Write("big.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                             "<rect width='10' height='10' fill='#00ff00'/></svg>");
    const std::string kept =
        Write("kept.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                          "<rect width='10' height='10' fill='#0000ff'/></svg>");
    const Engine::ImageId first = painter.LoadImage(big, 512, 0);
    const Engine::ImageId everyFrame = painter.LoadImage(kept, 512, 0);
    ASSERT_NE(first, 0u);
    // Each Clear stands for the start of a frame. Ten frames with a request in each must leave the
    // id as it was.
    for (int frame = 0; frame < 10; ++frame) {
        painter.Clear(Color::Black());
        EXPECT_EQ(painter.LoadImage(big, 512, 0), first) << "kept while asked for";
    }
    // Only the other picture is asked for during these 400 frames, so the first goes unused long
    // enough to be dropped while this one keeps its id.
    for (int frame = 0; frame < 400; ++frame) {
        painter.Clear(Color::Black());
        EXPECT_EQ(painter.LoadImage(kept, 512, 0), everyFrame);
    }
    const Engine::ImageId again = painter.LoadImage(big, 512, 0);
    ASSERT_NE(again, 0u);
    // The picture comes back under a new id, so a caller must take the id from LoadImage again and
    // not keep an old one across many frames.
    EXPECT_NE(again, first) << "read again";
    FillRect(painter, 10, 10, 40, 40, Color::White(), again);
    FillRect(painter, 60, 10, 40, 40, Color::White(), everyFrame);
    EXPECT_LT(ColorDistance(target.PixelAt(30, 30), Color::Green()), 0.05f);
    EXPECT_LT(ColorDistance(target.PixelAt(80, 30), Color::Blue()), 0.05f);
}

// A host drawing into part of its window: the painter's target is the viewport, its clear and
// its clips stay inside it.
TEST_F(SdlPainterTest, DrawsInsideTheViewportOnly) {
    Desktop::SdlPainter& painter = target.Painter();
    // Covers x from 50 to 149 and y from 10 to 89 of the target.
    const SDL_Rect viewport{50, 10, 100, 80};
    SDL_RenderSetViewport(painter.Renderer(), &viewport);
    EXPECT_EQ(painter.TargetSize().x, 100);
    EXPECT_EQ(painter.TargetSize().y, 80);
    painter.Clear(Color::Red());
    // The clip is given in the viewport's own coordinates: 0 to 20 there is x 50 to 70 and y 10 to
    // 30 on the target. So (55, 15) turns blue and (120, 60) keeps the red of the clear.
    painter.PushClip({0, 0, 20, 20});
    FillRect(painter, 0, 0, 100, 80, Color::Blue());
    painter.PopClip();
    SDL_RenderSetViewport(painter.Renderer(), nullptr);
    EXPECT_LT(ColorDistance(target.PixelAt(55, 15), Color::Blue()), 0.05f);
    EXPECT_LT(ColorDistance(target.PixelAt(120, 60), Color::Red()), 0.05f);
    // One point beyond each side of the viewport: left, right, top and bottom. A clear that filled
    // the whole target would turn them red.
    for (const auto& [x, y] : {std::pair{45, 50}, {155, 50}, {100, 5}, {100, 95}})
        EXPECT_LT(ColorDistance(target.PixelAt(x, y), Color::Black()), 0.05f) << x << ", " << y;
}

TEST_F(SdlPainterTest, AddedLightBrightensWhatIsUnder) {
    Desktop::SdlPainter& painter = target.Painter();
    painter.Clear(Color(0.2f, 0.2f, 0.2f));
    // Triangles, as glows are drawn: SDL's software renderer copies an upright textured
    // rectangle as a blit, which does not add.
    const Color red(0.4f, 0, 0);
    const std::array<PaintVertex, 3> triangle = {
        {{{0, 0}, {}, red}, {{100, 0}, {}, red}, {{0, 100}, {}, red}}};
    // Adding gives 0.2 + 0.4 = 0.6 in red and leaves green and blue at 0.2. The point (20, 20) is
    // well inside the triangle, whose long side runs where x + y = 100.
    painter.DrawTriangles(0, triangle, std::array<int, 3>{0, 1, 2}, Engine::Blend::Add);
    // The same red at half alpha is mixed instead: 0.5 * 0.4 + 0.5 * 0.2 = 0.3 in red, and 0.5 *
    // 0.2 = 0.1 in the others.
    FillRect(painter, 100, 0, 100, 100, Color(0.4f, 0, 0, 0.5f), 0, Engine::Blend::Alpha);
    EXPECT_LT(ColorDistance(target.PixelAt(20, 20), Color(0.6f, 0.2f, 0.2f)), 0.02f);
    EXPECT_LT(ColorDistance(target.PixelAt(150, 50), Color(0.3f, 0.1f, 0.1f)), 0.02f);
}

TEST_F(SdlPainterTest, SetsLatinAndChineseTextInsideItsBox) {
    Desktop::SdlPainter& painter = target.Painter();
    Engine::TextStyle style;
    style.sizePx = 24;
    style.align = Engine::TextAlign::Center;
    style.verticalAlign = Engine::TextVAlign::Middle;
    painter.DrawText("Level 12", {0, 0, 100, 50}, style);
    painter.DrawText("关卡", {100, 0, 100, 50}, style);
    // An empty text must draw nothing. Its box starts at y 50, and the check below starts at 52 to
    // leave room for edges of the text above.
    painter.DrawText("", {0, 50, 100, 50}, style);
    EXPECT_GT(PixelsUnlike(target, 0, 0, 100, 50, Color::Black()), 30);
    EXPECT_GT(PixelsUnlike(target, 100, 0, 200, 50, Color::Black()), 30);
    EXPECT_EQ(PixelsUnlike(target, 0, 52, 200, 100, Color::Black()), 0);
    // Chinese characters are about as wide as they are high; Latin ones narrower.
    const Vector2 chinese = painter.MeasureText("关卡", style);
    const Vector2 latin = painter.MeasureText("ab", style);
    // Two characters at 24 pixels each make about 48.
    EXPECT_NEAR(chinese.x, 48, 8);
    EXPECT_LT(latin.x, chinese.x * 0.8f);
    // A line break adds a whole line: two lines are about twice as high as one.
    EXPECT_NEAR(painter.MeasureText("a\nb", style).y, 2 * latin.y, 4);
}

TEST_F(SdlPainterTest, SavesWhatTheTargetShowsAsPng) {
    Desktop::SdlPainter& painter = target.Painter();
    FillRect(painter, 0, 0, 100, 100, Color::Red());
    const std::string file = (folder / "shot.png").string();
    ASSERT_TRUE(painter.SavePng(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // The saved picture has the size of the whole target, although only its left half was drawn
    // on.
    EXPECT_EQ(loaded->w, 200);
    EXPECT_EQ(loaded->h, 100);
    SDL_FreeSurface(loaded);
    testing::internal::CaptureStderr();
    // The folder does not exist, so the save must fail with false and name the file on stderr.
    EXPECT_FALSE(painter.SavePng((folder / "no" / "such" / "folder.png").string()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("folder.png"), std::string::npos);
}

} // namespace
} // namespace DrawTesting
