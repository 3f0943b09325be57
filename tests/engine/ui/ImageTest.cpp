/*
 * Checks the rectangle and the part of the picture that an image draws when filled, and the size
 * it takes from its sprite.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.h"

namespace Engine::Testing {
namespace {

using ImageTest = UIFixture;

TEST_F(ImageTest, FilledImageShowsItsShareFromTheOrigin) {
    Image* bar = ImageNode("Bar", canvas->transform, {}, {200, 100});
    bar->type = Image::Type::Filled;
    bar->fillOrigin = 1;
    bar->fillAmount = 0.25f;
    // The bar spans -100 to 100. A quarter of 200 is 50, held to the right end: x = 100 - 50, and
    // the picture starts at 1 - 0.25.
    EXPECT_EQ(bar->DrawnRect(), (Rect{50, -50, 50, 100}));
    EXPECT_EQ(bar->DrawnUV(), (Rect{0.75f, 0, 0.25f, 1}));

    bar->fillMethod = Image::FillMethod::Vertical;
    bar->fillOrigin = 0;
    bar->fillAmount = 1.5f; // clamped
    EXPECT_EQ(bar->DrawnRect(), (Rect{-100, -50, 200, 100}));
    bar->type = Image::Type::Simple;
    bar->fillAmount = 0;
    EXPECT_EQ(bar->DrawnUV(), (Rect{0, 0, 1, 1})) << "a simple image shows all of its picture";
}

TEST_F(ImageTest, NativeSizeIsThePicturesSize) {
    Image* icon = ImageNode("Icon", canvas->transform, {30, 40}, {10, 10});
    // Stretched anchors make the size depend on the parent, yet the result must still be 64 x 32.
    icon->GetRectTransform()->Stretch();
    icon->sprite = std::make_shared<Texture>(Texture{"coin", "", 64, 32});
    icon->SetNativeSize();
    EXPECT_EQ(icon->GetRectTransform()->GetRect().Size(), Vector2(64, 32));
}

} // namespace
} // namespace Engine::Testing
