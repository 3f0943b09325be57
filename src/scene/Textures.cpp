/*
 * Keeps the table of every picture with its pixel size and turns it into texture records in the
 * world's registry. Register writes the whole table, while Get looks in the registry first and
 * calls Register only when a known name is missing there. PictureMaterial builds on Get to wrap a
 * picture in a fresh material. No picture file is opened here: the records carry just a path and a
 * size.
 */
#include "scene/Textures.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "frame/AssetsFolder.h"

namespace Textures {
namespace {

// Each row gives the name, then the width and height in pixels. The name must match the SVG's path
// below "Textures", and the size has to be kept in step with the file by hand, since nothing here
// reads it. The floors' 720 by 1200 has the 3 to 5 shape of a 7.2 by 12 floor, so such a floor
// shows its picture undistorted.
constexpr std::array kPictures = std::to_array<Picture>({
    // Ball glyphs: the digits and the suffix of values 4096 and above.
    {"Digits/0", 70, 100},
    {"Digits/1", 70, 100},
    {"Digits/2", 70, 100},
    {"Digits/3", 70, 100},
    {"Digits/4", 70, 100},
    {"Digits/5", 70, 100},
    {"Digits/6", 70, 100},
    {"Digits/7", 70, 100},
    {"Digits/8", 70, 100},
    {"Digits/9", 70, 100},
    {"Digits/K", 70, 100},
    // Prop balls.
    {"Props/Frozen", 128, 128},
    {"Props/Fire", 128, 128},
    {"Props/Lightning", 128, 128},
    {"Props/Array", 128, 128},
    {"Props/Bomb", 128, 128},
    {"Sprites/Shadow/Ball", 128, 128},
    // The play field.
    {"Floors/Grass", 720, 1200},
    {"Floors/Sand", 720, 1200},
    {"Floors/Clay", 720, 1200},
    {"Floors/Moss", 720, 1200},
    {"Floors/Stone", 720, 1200},
    {"Floors/Meadow", 720, 1200},
    {kTrack, 256, 128},
    {kDoor, 256, 256},
    // Characters.
    {"Characters/Frog/Body", 256, 256},
    {"Characters/Frog/Belly", 256, 256},
    {"Characters/Frog/Mouth", 256, 256},
    {"Characters/Frog/Pupils", 256, 256},
    {"Characters/Frog/Eyes", 256, 256},
    {kFrogTongue, 64, 256},
    {kFrogCanon, 256, 256},
    {kHuman, 256, 256},
    // The in-game canvas.
    {"UI/Promote/Wow", 640, 220},
    {"UI/Promote/Good", 640, 220},
    {"UI/Promote/Great", 640, 220},
    {"UI/Promote/Excellent", 640, 220},
    {"UI/Promote/Unbelievable", 640, 220},
    {"UI/Switch/On", 90, 90},
    {"UI/Switch/Off", 90, 90},
    {"UI/Switch/Track", 240, 100},
    {"UI/Setting", 110, 110},
    {"UI/Close", 100, 100},
    {"UI/Button/Green", 480, 140},
    {"UI/Button/Orange", 480, 140},
    {"UI/Button/Blue", 480, 140},
    {"UI/Panel/Bar", 1080, 150},
    {"UI/Panel/Start", 900, 140},
    {"UI/Panel/Win", 800, 700},
    {"UI/Panel/Lose", 800, 700},
    {"UI/Panel/Settings", 860, 1100},
});

// A plain scan in table order; the pointer leads into the constant table, so it stays valid for
// the whole run.
const Picture* Find(std::string_view name) {
    auto it = std::find_if(kPictures.begin(), kPictures.end(),
                           [name](const Picture& picture) { return picture.name == name; });
    return it == kPictures.end() ? nullptr : &*it;
}

} // namespace

std::span<const Picture> All() {
    return kPictures;
}

// Pure text work: neither the table nor the disk is consulted, and slashes in the name become
// folders.
std::filesystem::path FileOf(std::string_view name) {
    return Frame::AssetsFolder() / "Textures" / (std::string(name) + ".svg");
}

void Register(Engine::World& world) {
    for (const Picture& picture : kPictures) {
        const std::string name(picture.name);
        // Skipping known names makes repeated calls harmless: materials that already hold a
        // texture keep sharing it with the registry.
        if (world.resources.Contains(name)) continue;
        auto texture = std::make_shared<Engine::Texture>();
        texture->name = name;
        // Made absolute so that the path no longer depends on the working directory; normalising
        // then removes "." and ".." parts by text alone.
        texture->path = std::filesystem::absolute(FileOf(name)).lexically_normal().string();
        texture->width = picture.width;
        texture->height = picture.height;
        world.resources.RegisterAsset(name, texture);
    }
}

std::shared_ptr<Engine::Texture> Get(Engine::World& world, std::string_view name) {
    if (auto texture = world.resources.Load<Engine::Texture>(name)) return texture;
    // Checked after the registry, so a texture that other code registered under a name outside the
    // table is still found.
    if (Find(name) == nullptr) {
        Engine::Log::Error("No picture named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Registers the whole table, not just this picture, so later calls for other pictures succeed
    // at the first lookup.
    Register(world);
    return world.resources.Load<Engine::Texture>(name);
}

// Each call makes a new material, so changing one caller's tint or queue leaves the others alone,
// while the texture is shared through the registry. For an unknown picture Get has logged the
// error and the main texture is set to null.
std::shared_ptr<Engine::Material> PictureMaterial(Engine::World& world, std::string name,
                                                  std::string_view picture, int renderQueue) {
    auto material = std::make_shared<Engine::Material>(std::move(name), Engine::Color::White());
    material->SetMainTexture(Get(world, picture));
    material->renderQueue = renderQueue;
    return material;
}

} // namespace Textures
