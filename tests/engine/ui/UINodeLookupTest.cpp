#include "engine/ui/UINodeLookup.h"

#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIDrawList.h"

namespace Engine::Testing {
namespace {

class Marker : public Behaviour<Marker> {};

TEST(UINodeLookupTest, SeesEveryChangeToAnObjectsComponents) {
    World world;
    HeadlessDriver driver(world);
    GameObject* object = world.CreateGameObject("Node");
    EXPECT_EQ(UINodeOf(*object).rect, nullptr);

    auto* rect = object->AddComponent<RectTransform>();
    auto* marker = object->AddComponent<Marker>();
    EXPECT_EQ(UINodeOf(*object).rect, rect);
    EXPECT_FALSE(UINodeOf(*object).hasGraphics);

    // One component goes and another comes: the list keeps its length.
    world.Destroy(marker);
    driver.Step();
    object->AddComponent<Image>();
    EXPECT_TRUE(UINodeOf(*object).hasGraphics);

    object->AddComponent<CanvasGroup>();
    object->AddComponent<VerticalLayoutGroup>();
    auto* canvas = object->AddComponent<Canvas>();
    const UINode node = UINodeOf(*object);
    EXPECT_TRUE(node.hasCanvasGroups);
    EXPECT_TRUE(node.hasLayout);
    EXPECT_EQ(node.canvas, canvas);
}

TEST(UINodeLookupTest, AnObjectMadeWhereADestroyedOneWasIsLookedAtAfresh) {
    World world;
    HeadlessDriver driver(world);
    std::vector<GameObject*> nodes;
    for (int i = 0; i < 50; ++i) {
        nodes.push_back(world.CreateGameObject("Node"));
        nodes.back()->AddComponent<RectTransform>();
        EXPECT_NE(UINodeOf(*nodes.back()).rect, nullptr);
    }
    for (GameObject* node : nodes)
        world.Destroy(node);
    driver.Step();
    // New objects may well take the freed places; each has one component, as each old one had.
    for (int i = 0; i < 50; ++i) {
        GameObject* object = world.CreateGameObject("Plain");
        object->AddComponent<Marker>();
        EXPECT_EQ(UINodeOf(*object).rect, nullptr);
        EXPECT_EQ(UINodeOf(*world.CreateGameObject("Empty")).rect, nullptr);
    }
}

// A node that gains a graphic after the UI was walked must be drawn and hit from then on.
class UINodeLookupWalkTest : public UIFixture {};

TEST_F(UINodeLookupWalkTest, AGraphicAddedToAWalkedNodeIsDrawnAndHit) {
    RectTransform* node = Node("Later", canvas->transform, {0, 0}, {200, 200});
    auto* marker = node->gameObject->AddComponent<Marker>();
    driver.Step();
    EXPECT_TRUE(EventSystem::Of(world).RaycastAll(Screen({0, 0})).empty());

    world.Destroy(marker);
    driver.Step();
    auto* image = node->gameObject->AddComponent<Image>();
    driver.Step();
    const std::vector<RaycastResult> hits = EventSystem::Of(world).RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().graphic, image);
    EXPECT_EQ(GraphicsInDrawOrder(world).size(), 1u);
}

// Walks skip trees without UI parts; a tree that gains one deep down, or is moved under one,
// is walked from then on.
TEST_F(UINodeLookupWalkTest, ATreeIsWalkedOnceItHoldsAUIPart) {
    GameObject* root = world.CreateGameObject("Plain");
    GameObject* middle = world.CreateGameObject("Middle", root->transform);
    GameObject* leaf = world.CreateGameObject("Leaf", middle->transform);
    EXPECT_FALSE(HoldsUI(*root));
    leaf->AddComponent<Marker>();
    EXPECT_FALSE(HoldsUI(*root));
    leaf->AddComponent<RectTransform>();
    EXPECT_TRUE(HoldsUI(*root));
    EXPECT_FALSE(HoldsUI(*world.CreateGameObject("Other")));

    GameObject* moved = world.CreateGameObject("Moved");
    EXPECT_FALSE(HoldsUI(*moved));
    world.Destroy(leaf);
    driver.Step();
    EXPECT_FALSE(HoldsUI(*root));
    Node("Image", moved->transform, {0, 0}, {10, 10});
    EXPECT_TRUE(HoldsUI(*moved));
    moved->transform->SetParent(middle->transform);
    EXPECT_TRUE(HoldsUI(*root));
}

} // namespace
} // namespace Engine::Testing
