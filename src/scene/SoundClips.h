#pragma once
// The sound manager's clip list: one clip for every sound the game plays by name, with the
// length of its sound and its own volume and pitch.
//
// The clips carry no samples yet: they play silently for their length, which is all the play
// needs of them. The desktop game brings the sounds themselves.
#include <vector>

#include "frame/SoundManager.h"

namespace Engine {
class World;
}

namespace SoundClips {

// Name of the scene object that carries the scene's sound manager.
inline constexpr const char* kObjectName = "SoundManager";

// A fresh clip list: an entry for every sound name of the configuration tables.
std::vector<Frame::SoundArg> BuildClipList();

// Places the sound manager with the clip list in `world`. Make it before anything plays a
// sound: Frame::SoundManager::Instance() then adopts it.
Frame::SoundManager* PlaceSoundManager(Engine::World& world);

} // namespace SoundClips
