#pragma once
// Plays music and sound effects by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/SingletonMono.h"

namespace Engine {
struct AudioClip;
}

namespace Frame {

// Called when a single play of a clip ends by itself.
using SoundCompletedCallBack = std::function<void()>;

class SoundManager : public SingletonMono<SoundManager> {
public:
    // Plays the named clip once (or looping), if the music or sound setting (by `music`) is on.
    void PlayOnce(std::string_view name, float _volume, bool loop, SoundCompletedCallBack callBack, bool fade,
                  bool music);

    // Stops the named clip; with `fading` it fades out first and then starts `acc`, if given.
    void StopSound(std::string_view name, bool fading, std::shared_ptr<Engine::AudioClip> acc);

    struct PlayOnceRequest {
        std::string name;
        float volume;
        bool loop;
        bool hasCallBack;
        bool fade;
        bool music;
    };
    // The plays asked for, oldest first.
    std::vector<PlayOnceRequest> playOnceRequests;
    // The names of the clips asked to stop, oldest first.
    std::vector<std::string> stopSoundRequests;
};

} // namespace Frame
