/*
 * Checks that hex text becomes a colour only when it is six or eight hex digits with an optional
 * leading #, and that blending between colours is clamped.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

// An expected nullopt means that the text must be refused.
struct HexCase {
    std::string text;
    std::optional<Color> expected;
};

class ColorFromHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHexTest, ParsesOnlyWholeHexColours) {
    const HexCase& c = GetParam();
    EXPECT_EQ(Color::FromHex(c.text), c.expected) << '"' << c.text << '"';
}

// With eight digits the last pair is alpha: 80 in #00ff0080 is 128. Three or seven digits, a
// letter beyond F, a space or a second # refuse the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, ColorFromHexTest,
                         ::testing::Values(HexCase{"#FF8000", Color::FromRgb8(255, 128, 0)},
                                           HexCase{"ff8000", Color::FromRgb8(255, 128, 0)},
                                           HexCase{"#00ff0080", Color::FromRgb8(0, 255, 0, 128)},
                                           HexCase{"#000000", Color::Black()}, HexCase{"", std::nullopt},
                                           HexCase{"#", std::nullopt}, HexCase{"#FFF", std::nullopt},
                                           HexCase{"#FF80001", std::nullopt},
                                           HexCase{"#GG8000", std::nullopt}, HexCase{"#FF 000", std::nullopt},
                                           HexCase{"##FF8000", std::nullopt}));

TEST(ColorTest, LerpClampsItsBlend) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f));
    // A blend of 2 counts as 1, so the result is red itself.
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::Red(), 2.0f), Color::Red());
}

} // namespace
} // namespace Engine
