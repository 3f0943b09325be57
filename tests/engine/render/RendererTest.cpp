/*
 * Checks who owns the materials a renderer draws with, which kind each renderer reports, and when
 * it is visible. A renderer starts out sharing the assigned asset; asking for its own material
 * replaces the shared one in that slot with a copy, which it then keeps. The tests change such
 * copies and check that the asset, other renderers and clones are unaffected.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
namespace {

struct RendererTest : ::testing::Test {
    World world;
    // The one asset given to several renderers; an unexpected change in it would show that a copy
    // was not made.
    std::shared_ptr<Material> asset = std::make_shared<Material>("Body", Color::Blue());

    MeshRenderer* MakeRenderer(GameObject* object) {
        auto* renderer = object->AddComponent<MeshRenderer>("Sphere");
        renderer->SetSharedMaterial(asset);
        return renderer;
    }
};

TEST_F(RendererTest, OwnMaterialIsCopiedOnceAndLeavesTheAssetAlone) {
    MeshRenderer* first = MakeRenderer(world.CreateGameObject("A"));
    MeshRenderer* second = MakeRenderer(world.CreateGameObject("B"));

    // This first call makes the copy and puts it in the slot, which is why SharedMaterial returns
    // the copy afterwards. The second renderer never asks for its own and stays on the asset.
    auto own = first->GetMaterial();
    own->SetFloat("_Opacity", 0);
    EXPECT_NE(own, asset);
    EXPECT_EQ(first->GetMaterial(), own); // the same copy every time
    EXPECT_EQ(first->SharedMaterial(), own);
    EXPECT_FALSE(asset->HasProperty("_Opacity"));
    EXPECT_EQ(second->SharedMaterial(), asset);

    // A newly assigned asset is shared again until asked for as the renderer's own.
    first->SetSharedMaterial(asset);
    EXPECT_EQ(first->SharedMaterial(), asset);
    EXPECT_NE(first->GetMaterial(), asset);
}

TEST_F(RendererTest, EverySlotCanBeMadeOwn) {
    auto* renderer = world.CreateGameObject("Frog")->AddComponent<SkinnedMeshRenderer>("Frog");
    auto eyes = std::make_shared<Material>("Eyes");
    // Four slots hold the same asset, so a copy made per asset rather than per slot would be
    // caught by comparing slots 0 and 1.
    renderer->SetSharedMaterials({asset, asset, asset, asset, eyes});

    const auto& own = renderer->GetMaterials();
    ASSERT_EQ(own.size(), 5u);
    own[4]->SetFloat("_Opacity", 1);
    EXPECT_NE(own[0], own[1]); // each slot gets its own copy
    EXPECT_FALSE(eyes->HasProperty("_Opacity"));
    // Asking again must give the same copies: a fresh copy of "Eyes" would have no "_Opacity" and
    // read 0.
    EXPECT_EQ(renderer->GetMaterials()[4]->GetFloat("_Opacity"), 1);
}

TEST_F(RendererTest, CloneMakesItsOwnCopyRatherThanSharingTheOriginals) {
    GameObject* original = world.CreateGameObject("Ball");
    // The original already has its own material before it is cloned, which is the case where both
    // could end up writing to one copy.
    auto originalOwn = MakeRenderer(original)->GetMaterial();

    GameObject* clone = world.Instantiate(*original);
    auto* cloneRenderer = clone->GetComponent<MeshRenderer>();
    EXPECT_EQ(cloneRenderer->mesh, "Sphere");
    // The clone begins by sharing the original's own material, but as a shared one. Its first
    // GetMaterial call therefore copies again, and turning it red leaves the original blue.
    EXPECT_EQ(cloneRenderer->SharedMaterial(), originalOwn);
    cloneRenderer->GetMaterial()->SetColor(Color::Red());
    EXPECT_EQ(originalOwn->GetColor(), Color::Blue());
}

// The host picks its drawing by the kind: each renderer tells its own, and a clone's is the
// original's.
TEST_F(RendererTest, EachRendererTellsItsKindAndItsClonesTheSame) {
    // All five renderers sit on one object, so each lookup must also pick the right type among the
    // others.
    GameObject* original = world.CreateGameObject("Everything");
    original->AddComponent<MeshRenderer>("Sphere");
    original->AddComponent<SkinnedMeshRenderer>("Frog");
    original->AddComponent<SpriteRenderer>();
    original->AddComponent<LineRenderer>();
    original->AddComponent<ParticleSystem>();
    GameObject* clone = world.Instantiate(*original);
    for (const GameObject* object : {original, clone}) {
        SCOPED_TRACE(object == original ? "original" : "clone");
        EXPECT_EQ(object->GetComponent<MeshRenderer>()->Kind(), RendererKind::Mesh);
        EXPECT_EQ(object->GetComponent<SkinnedMeshRenderer>()->Kind(), RendererKind::SkinnedMesh);
        EXPECT_EQ(object->GetComponent<SpriteRenderer>()->Kind(), RendererKind::Sprite);
        EXPECT_EQ(object->GetComponent<LineRenderer>()->Kind(), RendererKind::Line);
        EXPECT_EQ(object->GetComponent<ParticleSystem>()->Kind(), RendererKind::Particles);
    }
}

TEST_F(RendererTest, VisibleOnlyWhenEnabledOnAnActiveSceneObject) {
    GameObject* object = world.CreateGameObject("Ball");
    MeshRenderer* renderer = MakeRenderer(object);
    EXPECT_TRUE(renderer->IsVisible());
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->IsVisible());
    // Enabled again before the object is deactivated, so that the next check can fail for one
    // reason only.
    renderer->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(renderer->IsVisible());
    // This renderer is enabled as well; being on a template is enough to keep it invisible.
    EXPECT_FALSE(MakeRenderer(world.CreateTemplate("Template"))->IsVisible());
}

} // namespace
} // namespace Engine
