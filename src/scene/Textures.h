#pragma once
// Every picture the game draws, by name. A name is also the resource path its texture is
// registered under and the picture's file below the assets folder's "Textures":
//   Load<Engine::Texture>("Digits/2")  ->  <assets>/Textures/Digits/2.svg
// Each texture carries the absolute path of its file and the size it is drawn at (the
// picture's own size in pixels), so a host loads it without knowing these rules.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace Engine {
class World;
struct Texture;
} // namespace Engine

namespace Textures {

struct Picture {
    std::string_view name;
    int width;
    int height;
};

// Names the scene builders use that have no other home.
inline constexpr std::string_view kDoor = "BG/Door";
inline constexpr std::string_view kTrack = "BG/Track";
inline constexpr std::string_view kFrogCanon = "Characters/FrogCanon";
inline constexpr std::string_view kFrogTongue = "Characters/Frog/Tongue";
inline constexpr std::string_view kHuman = "Characters/Human";

// Render queues of the flat things under the balls, so each draws over what it lies on: the
// ground first (the plain surround, then the floor's picture), then the gutter and its door,
// then the balls' shadows, then the balls.
inline constexpr int kSurroundQueue = 990;
inline constexpr int kGroundQueue = 1000;
inline constexpr int kGutterQueue = 1500;
inline constexpr int kDoorQueue = 1600;
inline constexpr int kShadowQueue = 1900;

// Every picture there is.
std::span<const Picture> All();

// The file of a name: <assets>/Textures/<name>.svg.
std::filesystem::path FileOf(std::string_view name);

// Registers every picture's texture in the world's resources registry, keeping any texture
// already registered under its name.
void Register(Engine::World& world);

// The registered texture of a name, registering the pictures first when it is missing. A name
// that is no picture is logged as an error and gives null.
std::shared_ptr<Engine::Texture> Get(Engine::World& world, std::string_view name);

// A material that shows the named picture as it is (white, so nothing tints it).
std::shared_ptr<Engine::Material> PictureMaterial(Engine::World& world, std::string name,
                                                  std::string_view picture,
                                                  int renderQueue = Engine::Material::kGeometryQueue);

} // namespace Textures
