#include "scene/SoundClips.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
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

// The whole file, or nothing when it cannot be read.
std::optional<std::string> Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size) || in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
    return bytes;
}

// Reading a clip's headers costs more than the rest of the scene's sounds together: every
// scene built in a run takes a copy of the clip read from the same bytes before.
std::shared_ptr<Engine::AudioClip> KnownClip(const std::filesystem::path& file, std::string_view name,
                                             std::string& error) {
    struct Kept {
        std::string bytes;
        Engine::AudioClip clip;
    };
    static std::mutex guard;
    static std::map<std::string, Kept, std::less<>> kept;
    const std::optional<std::string> bytes = Contents(file);
    const std::string key = file.string();
    if (bytes) {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto found = kept.find(key);
            found != kept.end() && found->second.bytes == *bytes && found->second.clip.name == name)
            return std::make_shared<Engine::AudioClip>(found->second.clip);
    }
    std::shared_ptr<Engine::AudioClip> clip = Engine::ClipLoader::LoadInfo(file, std::string(name), &error);
    if (clip && bytes) {
        const std::lock_guard<std::mutex> lock(guard);
        kept.insert_or_assign(key, Kept{*bytes, *clip});
    }
    return clip;
}

std::shared_ptr<Engine::AudioClip> ClipOf(std::string_view name) {
    const std::filesystem::path file = ClipFile(name);
    std::string error;
    if (auto clip = KnownClip(file, name, error)) return clip;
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
