/*
 * Checks text measuring with real font files: a Latin face and a Chinese one that together cover
 * the texts. The fixture locates the files and builds a measurer from them, and its tests are
 * skipped where either file is missing. Expected sizes are mostly ranges or ratios, so they do not
 * depend on the exact metrics of one font. A last test, without the fixture, covers files that
 * cannot be opened as fonts.
 */
#include "engine/text/FontTextMeasurer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Engine {
namespace {

namespace fs = std::filesystem;

class FontTextMeasurerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const FontFiles& files = LocateFonts();
        // Skipping in SetUp also keeps the test body from running, so no test meets a null
        // measurer.
        if (files.latin.empty() || files.cjk.empty()) GTEST_SKIP() << "no fonts here: run tools/install-deps";
        std::string error;
        measurer = FontTextMeasurer::Create(files, &error);
        ASSERT_NE(measurer, nullptr) << error;
    }
    std::shared_ptr<FontTextMeasurer> measurer;
};

TEST_F(FontTextMeasurerTest, LocatedFontsAreTheBoldLatinAndTheSimplifiedChineseFaces) {
    const FontFiles& files = LocateFonts();
    auto latin = FontFace::Open(files.latin);
    // One font file can hold several faces, so the index must go along with the path. The family
    // name checked below shows whether the right one was picked.
    auto cjk = FontFace::Open(files.cjk, files.cjkFace);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(cjk, nullptr);
    EXPECT_TRUE(latin->HasGlyph(U'A'));
    EXPECT_FALSE(latin->HasGlyph(U'关'));
    EXPECT_TRUE(cjk->HasGlyph(U'关'));
    EXPECT_NE(cjk->FamilyName().find("SC"), std::string::npos) << cjk->FamilyName();
}

TEST_F(FontTextMeasurerTest, SizesAreThoseOfTheGlyphsAtTheFontSize) {
    // Latin letters are narrower than the size, Chinese ones about one size wide.
    const Vector2 word = measurer->Measure("Level", "IMPACT", 40);
    // Five letters, each between 0.4 and 0.8 of the size on average, so between 80 and 160 wide.
    EXPECT_GT(word.x, 5 * 0.4f * 40);
    EXPECT_LT(word.x, 5 * 0.8f * 40);
    EXPECT_GT(word.y, 1.0f * 40);
    EXPECT_LT(word.y, 1.5f * 40);
    const Vector2 chinese = measurer->Measure("关卡", "IMPACT", 40);
    EXPECT_NEAR(chinese.x, 2 * 40, 2 * 40 * 0.05f);
    // Line height is the same whichever face supplies the glyphs.
    EXPECT_FLOAT_EQ(chinese.y, word.y);

    // Sizes scale with the font size; digits share one width; a wide letter is wider.
    const Vector2 twice = measurer->Measure("Level", "IMPACT", 80);
    EXPECT_FLOAT_EQ(twice.x, 2 * word.x);
    EXPECT_FLOAT_EQ(twice.y, 2 * word.y);
    // Equal digit widths keep a changing number from shifting the layout around it.
    EXPECT_FLOAT_EQ(measurer->Measure("1111", "", 30).x, measurer->Measure("2048", "", 30).x);
    EXPECT_GT(measurer->Measure("W", "", 30).x, measurer->Measure("i", "", 30).x);
}

TEST_F(FontTextMeasurerTest, LinesStackAndTheWidestDecides) {
    // An empty text has no width but is still one line high.
    const float line = measurer->Measure("", "", 20).y;
    EXPECT_EQ(measurer->Measure("", "", 20).x, 0);
    const Vector2 two = measurer->Measure("Try again\nOK", "", 20);
    EXPECT_FLOAT_EQ(two.x, measurer->Measure("Try again", "", 20).x);
    EXPECT_FLOAT_EQ(two.y, 2 * line);
}

TEST_F(FontTextMeasurerTest, CharactersInNeitherFontAreMeasuredAsMissingGlyphBoxes) {
    constexpr char32_t kPrivateUse = 0xF0000;
    EXPECT_EQ(measurer->FaceFor(kPrivateUse), nullptr);
    EXPECT_GT(measurer->Measure("\xF3\xB0\x80\x80", "", 20).x, 0); // U+F0000 in UTF-8
    // A byte that cannot be decoded must still take up room instead of vanishing or stopping the
    // measurement.
    EXPECT_GT(measurer->Measure("\xFF", "", 20).x, 0);             // not UTF-8 at all
}

TEST(FontFaceTest, FilesThatAreNoFontGiveNoFaceAndAMessageNamingTheFile) {
    const fs::path text = fs::temp_directory_path() / "plinkaroo-not-a-font.ttf";
    std::ofstream(text) << "not a font\n";
    // One file exists but holds no font, the other does not exist. Both messages must name the
    // path.
    for (const fs::path& file : {text, fs::path("/nowhere/font.ttf")}) {
        std::string error;
        EXPECT_EQ(FontFace::Open(file, 0, &error), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    fs::remove(text);
    std::string error;
    EXPECT_EQ(FontTextMeasurer::Create({}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Engine
