/*
 * Turns a fixed table of sound names and volumes into the sound manager's clip list.
 * PlaceSoundManager creates the manager and fills it through BuildClipList, which asks ClipOf for
 * one clip per table row. Only file information is loaded, and a file that fails to load still
 * yields an entry.
 */
#include "scene/SoundClips.h"

#include <filesystem>
#include <string>

#include "core/Constant.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/AssetsFolder.h"

namespace SoundClips {

namespace {

struct ClipInfo {
    std::string_view name;
    float volume;
};

// Music plays under the effects.
constexpr float kMusicVolume = 0.6f;

// A sound needs a row here to get into the clip list; the file name follows from the sound name,
// so it is not repeated.
constexpr ClipInfo kClips[] = {
    {Constant::sound.Sound_Fire, 1},
    {Constant::sound.Sound_Combine, 1},
    {Constant::sound.Sound_Wow, 1},
    {Constant::sound.Sound_Good, 1},
    {Constant::sound.Sound_Great, 1},
    {Constant::sound.Sound_Excellent, 1},
    {Constant::sound.Sound_Unbeliveable, 1},
    {Constant::sound.Sound_Amazing, 1},
    {Constant::sound.Sound_Start, 1},
    {Constant::sound.Sound_Win, 1},
    {Constant::sound.Sound_Lose, 1},
    {Constant::sound.Sound_BGM, kMusicVolume},
    {Constant::sound.Sound_BGM2, kMusicVolume},
    {Constant::sound.Sound_BGM3, kMusicVolume},
    {Constant::sound.Sound_BGM4, kMusicVolume},
    {Constant::sound.Sound_BGM5, kMusicVolume},
};

std::shared_ptr<Engine::AudioClip> ClipOf(std::string_view name) {
    const std::filesystem::path file = ClipFile(name);
    std::string error;
    if (auto clip = Engine::ClipLoader::LoadInfo(file, std::string(name), &error)) return clip;
    Engine::Log::Error(error);
    auto silent = Engine::AudioClip::Create(std::string(name), 0);
    silent->path = file.string();
    return silent;
}

} // namespace

std::filesystem::path ClipFile(std::string_view name) {
    return Frame::AssetsFolder() / "Sounds" / (std::string(name) + ".ogg");
}

std::vector<Frame::SoundArg> BuildClipList() {
    std::vector<Frame::SoundArg> list;
    // Entries keep the table's order, and the last value of each is a pitch of 1, which leaves the
    // sound unchanged.
    for (const ClipInfo& clip : kClips)
        list.push_back({ClipOf(clip.name), clip.volume, 1});
    return list;
}

Frame::SoundManager* PlaceSoundManager(Engine::World& world) {
    auto* manager = world.CreateGameObject(kObjectName)->AddComponent<Frame::SoundManager>();
    manager->audioClips = BuildClipList();
    return manager;
}

} // namespace SoundClips
