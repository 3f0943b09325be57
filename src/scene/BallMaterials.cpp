#include "scene/BallMaterials.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "fx/NodeMaterialManger.h"
#include "scene/Textures.h"

namespace BallMaterials {
namespace {

using Engine::Color;

// Body colours, slot by slot: 2 blue, 4 yellow, 8 red, 16 purple, 32 green, then one clear
// colour for each larger value up to 2048, and charcoal for 4096 and above.
constexpr std::array<Color, kBodyCount> kBodyColors = {
    Color::FromRgb8(47, 123, 239),  // 2
    Color::FromRgb8(247, 208, 56),  // 4
    Color::FromRgb8(232, 65, 58),   // 8
    Color::FromRgb8(155, 79, 214),  // 16
    Color::FromRgb8(67, 181, 73),   // 32
    Color::FromRgb8(242, 140, 40),  // 64
    Color::FromRgb8(31, 194, 199),  // 128
    Color::FromRgb8(242, 102, 179), // 256
    Color::FromRgb8(139, 90, 43),   // 512
    Color::FromRgb8(40, 40, 140),   // 1024
    Color::FromRgb8(224, 224, 224), // 2048
    Color::FromRgb8(48, 48, 48),    // 4096 and above
};

struct PropLook {
    const char* kind;
    Color color;
};

// By prop kind: frozen, fire, lightning, array, bomb. The colour tints the kind's picture
// ("Props/<kind>"), which is drawn light for it.
constexpr std::array<PropLook, kPropCount> kPropLooks = {{
    {"Frozen", Color::FromRgb8(160, 228, 255)},
    {"Fire", Color::FromRgb8(255, 90, 31)},
    {"Lightning", Color::FromRgb8(255, 240, 77)},
    {"Array", Color::FromRgb8(92, 224, 160)},
    {"Bomb", Color::FromRgb8(43, 43, 51)},
}};

// "0" ... "9", then the suffix "K".
std::string GlyphName(int slot) {
    return slot < 10 ? std::to_string(slot) : "K";
}

} // namespace

std::string BodyPath(int slot) {
    return "Materials/Balls/Body/" + std::to_string(slot);
}
std::string GlyphPath(int slot) {
    return "Materials/Balls/Digits/" + GlyphName(slot);
}
// Any kind outside 0 ... 4 counts as bomb, as in every look-up by prop kind.
std::string PropPath(int kind) {
    const bool known = kind >= 0 && kind < kPropCount;
    return std::string("Materials/Balls/Props/") + kPropLooks[known ? kind : kPropCount - 1].kind;
}

} // namespace BallMaterials

void RegisterBallMaterials(Engine::World& world) {
    using namespace BallMaterials;
    for (int slot = 0; slot < kBodyCount; ++slot)
        world.resources.RegisterAsset(
            BodyPath(slot),
            std::make_shared<Engine::Material>("Ball Body " + std::to_string(slot), kBodyColors[slot]));
    for (int slot = 0; slot < kGlyphCount; ++slot) {
        auto glyph = std::make_shared<Engine::Material>("Ball Digit " + GlyphName(slot));
        glyph->SetMainTexture(Textures::Get(world, kDigitTexturePrefix + GlyphName(slot)));
        glyph->renderQueue = Engine::Material::kTransparentQueue;
        world.resources.RegisterAsset(GlyphPath(slot), glyph);
    }
    for (int kind = 0; kind < kPropCount; ++kind) {
        const std::string name = kPropLooks[kind].kind;
        auto prop = std::make_shared<Engine::Material>("Ball Prop " + name, kPropLooks[kind].color);
        prop->SetMainTexture(Textures::Get(world, "Props/" + name));
        world.resources.RegisterAsset(PropPath(kind), prop);
    }
}

void FillBallMaterials(NodeMaterialManger& registry, const Engine::Resources& resources) {
    using namespace BallMaterials;
    for (int slot = 0; slot < kBodyCount; ++slot)
        registry.materials[slot] = resources.Load<Engine::Material>(BodyPath(slot));
    for (int slot = 0; slot < kGlyphCount; ++slot)
        registry.numMaterials[slot] = resources.Load<Engine::Material>(GlyphPath(slot));
    for (int kind = 0; kind < kPropCount; ++kind)
        registry.propMaterials[kind] = resources.Load<Engine::Material>(PropPath(kind));
}
