#include "frame/SoundManager.h"

#include <utility>

namespace Frame {

void SoundManager::PlayOnce(std::string_view name, float _volume, bool loop, SoundCompletedCallBack callBack,
                            bool fade, bool music) {
    playOnceRequests.push_back({std::string(name), _volume, loop, static_cast<bool>(callBack), fade, music});
}

void SoundManager::StopSound(std::string_view name, bool, std::shared_ptr<Engine::AudioClip>) {
    stopSoundRequests.emplace_back(name);
}

} // namespace Frame
