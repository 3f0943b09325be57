/*
 * Registers a few assets and one template, then checks that lookups match on both path and type,
 * and that folder listings match whole folder names.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace Engine;

TEST(Resources, LoadsByPathAndTypeAndListsWholeFolders) {
    World world;
    Resources& resources = world.resources;
    resources.RegisterAsset("Fonts/Main", std::make_shared<std::string>("main"));
    resources.RegisterAsset("FontsExtra/Other", std::make_shared<std::string>("other"));
    resources.RegisterAsset("Fonts/Size", std::make_shared<int>(12));
    GameObject* bz = world.CreateTemplate("BZ");
    resources.RegisterTemplate("Prefabs/FX/BZ", bz);

    EXPECT_EQ(*resources.Load<std::string>("Fonts/Main"), "main");
    EXPECT_EQ(resources.Load<int>("Fonts/Main"), nullptr); // wrong type
    EXPECT_EQ(resources.Load<std::string>("Fonts/Missing"), nullptr);
    // "FontsExtra" merely begins with the same letters and "Fonts/Size" is an int, so one string
    // remains.
    EXPECT_EQ(resources.LoadAll<std::string>("Fonts").size(), 1u);
    EXPECT_EQ(resources.LoadAll<std::string>().size(), 2u);
    EXPECT_EQ(resources.LoadTemplate("Prefabs/FX/BZ"), bz);
    // "Prefabs/F" is only part of a folder's name and matches nothing, while a trailing slash on a
    // full name does no harm.
    EXPECT_EQ(resources.LoadAllTemplates("Prefabs/F").size(), 0u);
    EXPECT_EQ(resources.LoadAllTemplates("Prefabs/FX/").size(), 1u);
}
