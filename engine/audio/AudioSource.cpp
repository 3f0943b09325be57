/*
 * Holds the play state of one source: Play, Pause and Stop change it, and Advance moves the
 * position until the clip ends or wraps. A source is registered with its world's AudioSystem from
 * OnEnable to OnDisable.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
// Shared by all sources, so no two plays get the same id.
uint64_t lastPlayId = 0;
} // namespace

void AudioSource::Play() {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    // Only a paused or sought position within the clip is kept.
    if (play.playing || time < 0 || time >= clip->length) time = 0;
    play.playing = true;
    play.id = ++lastPlayId;
    // AudioSystem skips Advance in this frame.
    play.frame = gameObject->world->time.frameCount;
}

void AudioSource::Stop() {
    play.playing = false;
    time = 0;
}

void AudioSource::Pause() {
    play.playing = false;
}

void AudioSource::Advance(float seconds) {
    if (!play.playing) return;
    if (!clip) {
        Stop();
        return;
    }
    time += seconds * pitch;
    const float length = clip->length;
    if (time >= 0 && time < length) return;
    // A looping clip of length 0 stops, as fmod needs a length above 0.
    if (loop && length > 0) {
        time = std::fmod(time, length);
        // A negative pitch runs backwards and fmod keeps the sign: -0.5 in a 2 second clip becomes
        // 1.5.
        if (time < 0) time += length;
        return;
    }
    Stop();
}

void AudioSource::OnEnable() {
    gameObject->world->System<AudioSystem>().Add(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    gameObject->world->System<AudioSystem>().Remove(this);
}

} // namespace Engine
