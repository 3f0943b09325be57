/*
 * Checks which material ends up in which slot of the registry's three lists: ball bodies, glyphs
 * and props. Apart from the test of a fresh registry, the tests register the ball materials as
 * assets, fill the slots from them, and then compare colours, names or the shared pointers
 * themselves.
 */
#include "fx/NodeMaterialManger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "scene/BallMaterials.h"
#include "support/GameTest.h"

namespace {

using Engine::Color;
using MaterialList = std::vector<std::shared_ptr<Engine::Material>>;

class NodeMaterialMangerTest : public GameTesting::GameTest {
protected:
    NodeMaterialManger* MakeFilledRegistry() {
        // Registering has to come before filling, because FillBallMaterials gets its materials
        // from world.resources.
        RegisterBallMaterials(world);
        auto* registry = Make("NodeMaterials")->AddComponent<NodeMaterialManger>();
        FillBallMaterials(*registry, world.resources);
        return registry;
    }
};

int FilledSlots(const MaterialList& slots) {
    int filled = 0;
    // The comparison adds 1 for a filled slot and 0 for an empty one.
    for (const auto& material : slots)
        filled += material != nullptr;
    return filled;
}

// Straight-line distance between the red, green and blue channels, with alpha left out. Black to
// white gives about 1.73.
float Distance(Color a, Color b) {
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

// Every pair of the first `count` slots differs clearly in colour.
void ExpectDistinctColours(const MaterialList& slots, int count) {
    // The first `count` slots must be filled, as they are read without a null check. A count of 12
    // compares 66 pairs.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            EXPECT_GT(Distance(slots[i]->GetColor(), slots[j]->GetColor()), 0.25f)
                << "slots " << i << " and " << j;
}

TEST_F(NodeMaterialMangerTest, StartsWithEmptySlotsAndTheFirstIsTheInstance) {
    auto* first = Make("A")->AddComponent<NodeMaterialManger>();
    Make("B")->AddComponent<NodeMaterialManger>();

    EXPECT_EQ(NodeMaterialManger::Instance(), first);
    EXPECT_EQ(first->materials.size(), 14u);
    EXPECT_EQ(first->numMaterials.size(), 13u);
    EXPECT_EQ(first->propMaterials.size(), 5u);
    EXPECT_EQ(FilledSlots(first->materials) + FilledSlots(first->numMaterials) +
                  FilledSlots(first->propMaterials),
              0);
}

TEST_F(NodeMaterialMangerTest, BodySlotsCarryTheValueColours) {
    // Among the values checked by colour, slots follow the powers of two: 2 is in slot 0, and 32,
    // the fifth power, is in slot 4.
    const MaterialList& body = MakeFilledRegistry()->materials;
    ASSERT_EQ(body.size(), 14u);
    // Slots 0 to 11 are filled, while 12 and 13 stay empty.
    for (int slot = 0; slot < 14; ++slot)
        EXPECT_EQ(body[slot] != nullptr, slot < 12) << "slot " << slot;

    // 2 blue, 4 yellow, 8 red, 16 purple, 32 green.
    const Color blue = body[0]->GetColor(), yellow = body[1]->GetColor(), red = body[2]->GetColor(),
                purple = body[3]->GetColor(), green = body[4]->GetColor();
    // The channels are compared with each other and not with fixed numbers, so a shade may change
    // as long as its hue still reads as the same colour.
    EXPECT_GT(blue.b, std::max(blue.r, blue.g));
    EXPECT_GT(std::min(yellow.r, yellow.g), 2 * yellow.b);
    EXPECT_GT(red.r, 2 * std::max(red.g, red.b));
    EXPECT_GT(std::min(purple.r, purple.b), purple.g);
    EXPECT_GT(green.g, std::max(green.r, green.b));
    ExpectDistinctColours(body, 12);
}

TEST_F(NodeMaterialMangerTest, GlyphSlotsShowTheDigitsThenTheSuffix) {
    const MaterialList& glyphs = MakeFilledRegistry()->numMaterials;
    ASSERT_EQ(glyphs.size(), 13u);
    for (int slot = 0; slot < 13; ++slot) {
        SCOPED_TRACE(slot);
        // Digits take slots 0 to 9 and the K takes slot 10. Slots 11 and 12 are empty and must be
        // skipped before the texture checks, which read through the pointer.
        if (slot > 10) {
            EXPECT_EQ(glyphs[slot], nullptr);
            continue;
        }
        ASSERT_NE(glyphs[slot], nullptr);
        ASSERT_NE(glyphs[slot]->MainTexture(), nullptr);
        EXPECT_EQ(glyphs[slot]->MainTexture()->name,
                  slot < 10 ? "Digits/" + std::to_string(slot) : "Digits/K");
    }
}

TEST_F(NodeMaterialMangerTest, PropSlotsFollowThePropKinds) {
    NodeMaterialManger* registry = MakeFilledRegistry();
    const MaterialList& props = registry->propMaterials;
    // Stops the test here if a slot is empty, since the loop reads each material's name.
    ASSERT_EQ(FilledSlots(props), 5);
    // The position in this list is the number of the prop kind, from Frozen at 0 to Bomb at 4.
    const char* kinds[] = {"Frozen", "Fire", "Lightning", "Array", "Bomb"};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(props[kind]->name, std::string("Ball Prop ") + kinds[kind]);
    ExpectDistinctColours(props, 5);
    // Any other kind is a bomb.
    EXPECT_EQ(BallMaterials::PropPath(7), BallMaterials::PropPath(4));
}

TEST_F(NodeMaterialMangerTest, SlotsShareTheRegisteredAssets) {
    NodeMaterialManger* registry = MakeFilledRegistry();

    // The 28 assets match the number of filled slots: 12 bodies, 11 glyphs and 5 props.
    EXPECT_EQ(world.resources.LoadAll<Engine::Material>("Materials/Balls/").size(), 12u + 11u + 5u);
    // Pointers are compared, so a slot that held an equal copy of the asset would fail.
    EXPECT_EQ(registry->materials[11], world.resources.Load<Engine::Material>(BallMaterials::BodyPath(11)));
    EXPECT_EQ(registry->numMaterials[10], world.resources.Load<Engine::Material>("Materials/Balls/Digits/K"));
    EXPECT_EQ(registry->propMaterials[0],
              world.resources.Load<Engine::Material>("Materials/Balls/Props/Frozen"));
}

} // namespace
