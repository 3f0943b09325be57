/*
 * Checks how a material stores named properties: what unset ones read as, how the main texture and
 * colour shortcuts relate to names, and that a copy can be changed without touching its original.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(MaterialTest, UnsetPropertiesReadAsNeutralValues) {
    const Material material("Eyes");
    // A float that was never set reads as 0, the same as one set to 0, so only HasProperty can
    // tell the two apart.
    EXPECT_FALSE(material.HasProperty("_Opacity"));
    EXPECT_EQ(material.GetFloat("_Opacity"), 0);
    EXPECT_EQ(material.GetColor(), Color::White());
    EXPECT_EQ(material.MainTexture(), nullptr);
    EXPECT_EQ(material.MainTextureScale(), Vector2::One());
    EXPECT_EQ(material.MainTextureOffset(), Vector2::Zero());
}

TEST(MaterialTest, PropertiesAreKeptByNameAndKind) {
    Material material("Lightning");
    material.SetFloat("_Opacity", 0.25f);
    material.SetColor("_TintColor", Color::Red());
    material.SetTextureScale("_MainTex", {0.5f, 0.125f});
    material.SetMainTextureOffset({0.5f, 0.25f});

    EXPECT_FLOAT_EQ(material.GetFloat("_Opacity"), 0.25f);
    EXPECT_EQ(material.GetColor("_TintColor"), Color::Red());
    EXPECT_EQ(material.GetColor(), Color::White()); // the main colour is a property of its own
    EXPECT_EQ(material.MainTextureScale(), Vector2(0.5f, 0.125f));
    // The offset was set through the main-texture shortcut and is read here by name: both reach
    // the same entry.
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0.5f, 0.25f));
    // "_MainTex" counts as present although only its scale and offset were set, never a texture.
    for (const char* name : {"_Opacity", "_TintColor", "_MainTex"})
        EXPECT_TRUE(material.HasProperty(name)) << name;
    EXPECT_FALSE(material.HasProperty("_Color"));
}

TEST(MaterialTest, CopyChangesIndependentlyOfItsOriginal) {
    auto texture = std::make_shared<Texture>(Texture{"Ball", "Textures/Ball", 256, 256});
    Material original("Ball", Color::Blue());
    original.SetFloat("_Opacity", 1);
    original.SetMainTexture(texture);
    original.renderQueue = Material::kTransparentQueue;

    const auto copy = original.Copy();
    EXPECT_EQ(copy->name, "Ball (Instance)");
    EXPECT_EQ(copy->GetColor(), Color::Blue());
    // The texture itself is shared, not duplicated: both materials hold the same pointer.
    EXPECT_EQ(copy->MainTexture(), texture);
    EXPECT_EQ(copy->renderQueue, Material::kTransparentQueue);

    copy->SetFloat("_Opacity", 0);
    copy->SetColor(Color::Yellow());
    copy->SetMainTextureOffset({0.5f, 0});
    // The original must keep both values that were overwritten in the copy, and must not gain the
    // offset that only the copy was given.
    EXPECT_EQ(original.GetFloat("_Opacity"), 1);
    EXPECT_EQ(original.GetColor(), Color::Blue());
    EXPECT_EQ(original.MainTextureOffset(), Vector2::Zero());
}

} // namespace
} // namespace Engine
