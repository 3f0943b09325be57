#pragma once
// The ball materials: body colours by value, digit glyphs and prop looks.
//
// RegisterBallMaterials makes them and registers each as an asset (paths below), so a host
// can list them; FillBallMaterials puts the registered ones into a NodeMaterialManger's
// slots. Building the play scene does both:
//   RegisterBallMaterials(world);
//   FillBallMaterials(*object->AddComponent<NodeMaterialManger>(), world.resources);
#include <string>

class NodeMaterialManger;

namespace Engine {
class Resources;
class World;
} // namespace Engine

namespace BallMaterials {
// Body colours for slots 0 ... 11: 2, 4, ... 2048, then every other value.
inline constexpr int kBodyCount = 12;
// Glyphs for slots 0 ... 10: the digits, then the suffix of values 4096 and above.
inline constexpr int kGlyphCount = 11;
inline constexpr int kPropCount = 5;
// Where the glyphs' textures are found by name.
inline constexpr const char* kDigitTexturePrefix = "Digits/";

// "Materials/Balls/Body/3", "Materials/Balls/Digits/7" (the suffix "Materials/Balls/Digits/K"),
// "Materials/Balls/Props/Frozen" (Fire, Lightning, Array, Bomb).
std::string BodyPath(int slot);
std::string GlyphPath(int slot);
std::string PropPath(int kind);
} // namespace BallMaterials

// Makes every ball material and registers it in the world's resources registry.
void RegisterBallMaterials(Engine::World& world);
// Fills the registry's slots from the registered materials; slots without one stay empty.
void FillBallMaterials(NodeMaterialManger& registry, const Engine::Resources& resources);
