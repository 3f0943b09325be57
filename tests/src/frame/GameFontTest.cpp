/*
 * Checks that the game's two font files open, that fonts named by labels in the built play scene
 * resolve to font assets, and that the translation table can be drawn. The first two tests build
 * the scene into the fixture's world; the last needs only the translation asset and a measurer
 * made from the located fonts. On a host lacking either file the tests are skipped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/FontTextMeasurer.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "frame/Font.h"
#include "frame/Translations.h"
#include "frame/Utils.h"
#include "scene/PlayScene.h"
#include "support/GameTest.h"

namespace {

class GameFontTest : public GameTesting::GameTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests may count on both font
    // paths being set.
    void SetUp() override {
        GameTest::SetUp();
        const Engine::FontFiles& files = Engine::LocateFonts();
        if (files.latin.empty() || files.cjk.empty()) GTEST_SKIP() << "no fonts here: run tools/install-deps";
    }
};

TEST_F(GameFontTest, TheGameFontIsRegisteredAndItsFilesOpen) {
    PlayScene::Build(world);
    const std::shared_ptr<const Frame::Font> font = Frame::Utils::GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, Frame::kGameFontName);
    std::string error;
    EXPECT_NE(Engine::FontFace::Open(font->Files().latin, 0, &error), nullptr) << error;
    // The CJK file is opened at the face index stored beside its path, the Latin one at index 0.
    EXPECT_NE(Engine::FontFace::Open(font->Files().cjk, font->Files().cjkFace, &error), nullptr) << error;
}

TEST_F(GameFontTest, EveryLabelOfTheSceneIsSetInTheGameFont) {
    PlayScene::Build(world);
    std::vector<Engine::Text*> labels;
    for (Engine::GameObject* root : world.RootObjects())
        for (Engine::Text* label : root->GetComponentsInChildren<Engine::Text>(true))
            labels.push_back(label);
    // Without this check a scene with no labels would pass, since the loop below would have
    // nothing to test.
    ASSERT_FALSE(labels.empty());
    for (const Engine::Text* label : labels) {
        SCOPED_TRACE(label->gameObject->name + ": " + label->text);
        // No name is the host's default font, which is the game font too.
        if (label->font.empty()) continue;
        const auto font = world.resources.Load<Frame::Font>("Fonts/" + label->font);
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->Files().latin.empty());
    }
}

TEST_F(GameFontTest, EveryTextOfTheTranslationTableHasGlyphsInBothLanguages) {
    const Frame::Translations table = Frame::TranslationAsset::Load("Configs/Translation");
    ASSERT_FALSE(table.array.empty());
    auto measurer = Engine::FontTextMeasurer::Create(Engine::LocateFonts());
    ASSERT_NE(measurer, nullptr);
    for (const Frame::Translation& pair : table.array)
        for (const std::string* text : {&pair.CN, &pair.EN})
            Engine::ForEachCodePoint(*text, [&](char32_t codePoint) {
                // A line break in a table text is layout, not a drawn character, so it needs no
                // glyph.
                if (codePoint == U'\n') return;
                EXPECT_NE(measurer->FaceFor(codePoint), nullptr)
                    << "no glyph for U+" << std::hex << static_cast<uint32_t>(codePoint) << " in \"" << *text
                    << "\"";
            });
}

} // namespace
