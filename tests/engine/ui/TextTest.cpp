/*
 * Checks the preferred size of a label, first by the built-in headless rule and then through a
 * measurer the host supplies, and the scale between canvas units and pixels. Expected sizes are
 * written out as sums, so the rule can be read from them.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UIFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine::Testing {
namespace {

class TextTest : public UIFixture {
protected:
    Text* Label(const std::string& text, int fontSize) {
        auto* label = Node("Label", canvas->transform)->gameObject->AddComponent<Text>();
        label->text = text;
        label->fontSize = fontSize;
        return label;
    }
};

struct Measured {
    const char* text;
    int fontSize;
    float width;
    float height;
};

TEST_F(TextTest, HeadlessRuleMeasuresNarrowAndWideCharactersPerLine) {
    // A narrow character is 0.55 of the font size wide, a wide one the full size, and a line is
    // 1.2 high. The mixed text has five narrow characters, counting the space, and two wide ones:
    // 27.5 + 20 = 47.5.
    const Measured cases[] = {
        {"Start", 20, 5 * 0.55f * 20, 24},
        {"\u5f00\u59cb", 30, 60, 36},                 // two Chinese characters
        {"Lv.3 \u5173\u5361", 10, 5 * 5.5f + 20, 12}, // mixed
        {"\uff01", 10, 10, 12},                       // a full-width sign
        {"ab\ncde\n", 10, 3 * 5.5f, 36},              // widest line; a trailing break adds a line
        {"", 25, 0, 30},
        {"a\xff", 10, 11, 12}, // a stray byte counts as one narrow character
    };
    for (const Measured& expected : cases) {
        SCOPED_TRACE(expected.text);
        const Text* label = Label(expected.text, expected.fontSize);
        EXPECT_NEAR(label->PreferredWidth(), expected.width, 1e-4f);
        EXPECT_NEAR(label->PreferredHeight(), expected.height, 1e-4f);
    }
}

TEST_F(TextTest, HostMeasurerReplacesTheRuleUntilReset) {
    struct FixedWidth : TextMeasurer {
        Vector2 Measure(std::string_view text, std::string_view font, int fontSize) const override {
            // Doubling for one font name shows that the label's font reaches the measurer: five
            // characters give 10.
            return {static_cast<float>(text.size() * (font == "IMPACT" ? 2 : 1)),
                    static_cast<float>(fontSize)};
        }
    };
    TextMeasurer::Set(std::make_shared<FixedWidth>());
    Text* label = Label("Level", 40);
    label->font = "IMPACT";
    EXPECT_EQ(label->PreferredWidth(), 10);
    EXPECT_EQ(label->PreferredHeight(), 40);

    // Null brings the built-in rule back, also for a label that was already measured.
    TextMeasurer::Set(nullptr);
    EXPECT_NEAR(label->PreferredWidth(), 5 * 0.55f * 40, 1e-4f);
}

TEST_F(TextTest, PixelsPerUnitIsTheCanvasScale) {
    Text* label = Label("Go", 20);
    EXPECT_EQ(label->PixelsPerUnit(), 1);
    // Before :: the compiler looks up types and namespaces only, so this is the engine's Screen
    // and not the fixture's function. Half of 1080 x 1920 gives a scale of 0.5.
    Screen::SetResolution(540, 960);
    EXPECT_EQ(label->PixelsPerUnit(), 0.5f);
}

} // namespace
} // namespace Engine::Testing
