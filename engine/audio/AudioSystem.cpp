/*
 * Advances the registered sources once per step, collects those still playing as voices and hands
 * the list to the output, if one is set.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace Engine {

void AudioSystem::Step(World& world) {
    voices.clear();
    for (AudioSource* source : sources) {
        // A play begun in this frame is shown at its starting position.
        if (source->PlayFrame() != world.time.frameCount) source->Advance(world.time.unscaledDeltaTime);
        // Tested after Advance, which stops a source whose clip has just ended.
        if (!source->IsPlaying()) continue;
        const float volume = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f);
        voices.push_back(
            {source, source->clip, source->PlayId(), source->time, volume, source->pitch, source->loop});
    }
    if (output) output->Present(voices);
}

void AudioSystem::Add(AudioSource* source) {
    // A source listed twice would advance twice per step.
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    std::erase(sources, source);
}

} // namespace Engine
