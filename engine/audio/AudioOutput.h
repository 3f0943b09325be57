#pragma once
// What a host needs to play the sound of a world: every source that plays, each frame.
//
// The desktop host mixes the voices it is shown; without an output (headless) nothing is
// heard and the sources play on all the same.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioSource;

struct AudioVoice {
    const AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
    uint64_t playId = 0; // a new value: the clip starts again at `time`
    float time = 0;      // seconds into the clip at the end of this frame
    float volume = 1;    // 0 … 1, 0 when muted
    float pitch = 1;
    bool loop = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Called at the end of every frame's audio step with the sources playing now; a source
    // missing from the list has stopped.
    virtual void Present(const std::vector<AudioVoice>& voices) = 0;
};

} // namespace Engine
