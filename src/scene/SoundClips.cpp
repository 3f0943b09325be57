#include "scene/SoundClips.h"

#include <string>
#include <string_view>

#include "core/Constant.h"
#include "engine/core/World.h"

namespace SoundClips {

namespace {

struct ClipInfo {
    std::string_view name;
    float length; // seconds
    float volume;
};

// Music plays under the effects.
constexpr float kMusicVolume = 0.6f;

constexpr ClipInfo kClips[] = {
    {Constant::sound.Sound_Fire, 0.3f, 1},
    {Constant::sound.Sound_Combine, 0.5f, 1},
    {Constant::sound.Sound_Wow, 1.0f, 1},
    {Constant::sound.Sound_Good, 1.1f, 1},
    {Constant::sound.Sound_Great, 1.2f, 1},
    {Constant::sound.Sound_Excellent, 1.3f, 1},
    {Constant::sound.Sound_Unbeliveable, 1.5f, 1},
    {Constant::sound.Sound_Amazing, 1.4f, 1},
    {Constant::sound.Sound_Start, 1.2f, 1},
    {Constant::sound.Sound_Win, 2.6f, 1},
    {Constant::sound.Sound_Lose, 2.4f, 1},
    {Constant::sound.Sound_BGM, 72.0f, kMusicVolume},
    {Constant::sound.Sound_BGM2, 64.0f, kMusicVolume},
    {Constant::sound.Sound_BGM3, 80.0f, kMusicVolume},
    {Constant::sound.Sound_BGM4, 68.0f, kMusicVolume},
    {Constant::sound.Sound_BGM5, 88.0f, kMusicVolume},
};

} // namespace

std::vector<Frame::SoundArg> BuildClipList() {
    std::vector<Frame::SoundArg> list;
    for (const ClipInfo& clip : kClips)
        list.push_back({Engine::AudioClip::Create(std::string(clip.name), clip.length), clip.volume, 1});
    return list;
}

Frame::SoundManager* PlaceSoundManager(Engine::World& world) {
    auto* manager = world.CreateGameObject(kObjectName)->AddComponent<Frame::SoundManager>();
    manager->audioClips = BuildClipList();
    return manager;
}

} // namespace SoundClips
