#pragma once
// An audio source: plays one clip at a time, at its volume and pitch, once or looping.
//
// The play position follows real (unscaled) time, as sound does: pausing the game through
// the time scale does not stop a sound. In each frame's audio step the position moves on by
// the frame's real time × pitch, whether or not a host is playing the samples, so a clip
// ends on time headless: at its end a source stops and rewinds, unless it loops, in which
// case the position wraps. A play that starts in a frame moves on from the next frame.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1; // 0 … 1
    float pitch = 1;  // speed of play: 2 plays twice as fast (and an octave higher)
    bool loop = false;
    bool mute = false;       // plays on, silently
    bool playOnAwake = true; // starts playing whenever the source is enabled on an active object
    float time = 0;          // play position in seconds into the clip; set it to seek

    // Plays the clip from `time`; a source that is already playing starts again from 0.
    // Without a clip nothing happens; a disabled source logs a warning and stays silent.
    void Play();
    // Stops and rewinds to the start.
    void Stop();
    // Stops where it is; Play() goes on from there.
    void Pause();
    bool IsPlaying() const { return play.playing; }
    // Changes at every Play(), so a host can tell a restart from a play going on.
    uint64_t PlayId() const { return play.id; }

    // Moves the position on by `seconds` of real time; the audio step calls it every frame.
    void Advance(float seconds);
    // The frame in which the current play started.
    int PlayFrame() const { return play.frame; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // The current play. A copy of a source (a clone) gets its settings and position, not its play.
    struct PlayState {
        bool playing = false;
        uint64_t id = 0;
        int frame = 0;

        PlayState() = default;
        PlayState(const PlayState&) {}
        PlayState& operator=(const PlayState&) { return *this; }
    };
    PlayState play;
};

} // namespace Engine
