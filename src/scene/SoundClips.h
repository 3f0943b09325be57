#pragma once
// The sound manager's clip list: one clip for every sound the game plays by name, with its
// own volume and pitch.
//
// Clip "BGM2" is the file assets/Sounds/BGM2.ogg (under Frame::AssetsFolder()). The list holds
// each file's format and length, read from its headers, but no samples: the play needs only
// the lengths, and a host decodes the files it plays (Engine::ClipLoader::Load of the path).
// The files are made by tools/make-sounds, each exactly as long as the play was tuned with.
#include <filesystem>
#include <string_view>
#include <vector>

#include "frame/SoundManager.h"

namespace Engine {
class World;
}

namespace SoundClips {

// Name of the scene object that carries the scene's sound manager.
inline constexpr const char* kObjectName = "SoundManager";

// The sound file of a clip name.
std::filesystem::path ClipFile(std::string_view name);

// A fresh clip list: an entry for every sound name of the configuration tables. A file that
// is missing or unreadable is logged as an error; its clip is silent and has no length.
std::vector<Frame::SoundArg> BuildClipList();

// Places the sound manager with the clip list in `world`. Make it before anything plays a
// sound: Frame::SoundManager::Instance() then adopts it.
Frame::SoundManager* PlaceSoundManager(Engine::World& world);

} // namespace SoundClips
