// Where the picture sits in the window, and window points to the game's screen and back.
#include <gtest/gtest.h>

#include "desktop/Letterbox.h"

namespace {

using Desktop::Letterbox;
using Desktop::PixelSize;
using Desktop::Viewport;

struct FitCase {
    PixelSize drawable;
    Viewport picture;
};

TEST(LetterboxTest, PictureIsTheLargestCentredNineBySixteen) {
    const FitCase cases[] = {
        {{540, 960}, {0, 0, 540, 960}},      // exactly the game's aspect
        {{1920, 1080}, {656, 0, 607, 1080}}, // landscape: bars at the sides
        {{540, 1200}, {0, 120, 540, 960}},   // too tall: bars above and below
        {{1080, 1920}, {0, 0, 1080, 1920}},  // hi-DPI drawable of a 540x960 window
        {{0, 0}, {0, 0, 1, 1}},              // a window shrunk to nothing still has a picture
    };
    for (const FitCase& c : cases) {
        const Viewport fit = Desktop::FitPicture(c.drawable);
        EXPECT_EQ(fit.x, c.picture.x) << c.drawable.width << "x" << c.drawable.height;
        EXPECT_EQ(fit.y, c.picture.y) << c.drawable.width << "x" << c.drawable.height;
        EXPECT_EQ(fit.width, c.picture.width) << c.drawable.width << "x" << c.drawable.height;
        EXPECT_EQ(fit.height, c.picture.height) << c.drawable.width << "x" << c.drawable.height;
    }
}

TEST(LetterboxTest, WindowPointsMapToScreenWithYUpThroughBarsAndHiDpi) {
    // A 960x540-point landscape window on a display of 2 pixels per point, showing a 1080x1920
    // screen: the picture is 607x1080 pixels, 656 pixels in from the left.
    const Letterbox box = Letterbox::For({960, 540}, {1920, 1080}, {1080, 1920});
    ASSERT_EQ(box.picture.x, 656);
    ASSERT_EQ(box.picture.width, 607);
    EXPECT_FLOAT_EQ(box.ScaleX(), 607.0f / 1080.0f);
    EXPECT_FLOAT_EQ(box.ScaleY(), 1080.0f / 1920.0f);

    // The picture's top-left corner is the screen's top-left: (0, height).
    const Engine::Vector2 topLeft = box.ToScreen(656 / 2.0f, 0);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1920, 1e-3);
    // The window's bottom edge under the picture is the screen's bottom.
    const Engine::Vector2 bottom = box.ToScreen((656 + 607 / 2.0f) / 2.0f, 540);
    EXPECT_NEAR(bottom.x, 540, 0.01);
    EXPECT_NEAR(bottom.y, 0, 1e-3);
    // A point on the left bar lies left of the screen.
    EXPECT_LT(box.ToScreen(10, 270).x, 0);

    // And back.
    const Engine::Vector2 point{300, 700};
    const Engine::Vector2 window = box.ToWindow(point);
    const Engine::Vector2 again = box.ToScreen(window.x, window.y);
    EXPECT_NEAR(again.x, point.x, 1e-3);
    EXPECT_NEAR(again.y, point.y, 1e-3);
}

} // namespace
