#pragma once
// The game's sound on SDL2_mixer: every voice the audio step shows (engine/audio/AudioOutput.h)
// plays on a mixer channel of its own, at its volume, looping or once, and stops when its
// source stops. Clips come from their sound files (decoded once per file) or from the samples
// they carry. Pitch is made by resampling a copy of the clip, kept for each pitch used.
// Music (a long clip from a file) is streamed from its file instead of decoded whole: a track
// decoded at the device's rate would hold about 15 MB. One stream plays at a time, at its own
// pitch; a second long clip while one streams is decoded and played on a channel.
//
// Open() fails without an audio device; the host then plays silently.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace Desktop {

class MixerOutput : public Engine::AudioOutput {
public:
    // Opens the audio device; null, with the reason in `error`, when there is none.
    static std::shared_ptr<MixerOutput> Open(std::string& error);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    void Present(const std::vector<Engine::AudioVoice>& voices) override;

    // Clips started on a channel so far, by name: what reached the mixer.
    const std::map<std::string, int>& Started() const { return started; }
    // Voices sounding now, the streamed music included.
    int Playing() const;
    // Whether a clip plays from its file as it goes rather than decoded whole.
    static bool Streams(const Engine::AudioClip& clip);

private:
    MixerOutput() = default;

    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> owned; // the chunk's samples, when we made them
    };
    // The mixer channel of one source's current play.
    struct Channel {
        uint64_t playId = 0;
        bool begun = false;    // this play was started (or found unplayable)
        int channel = -1;      // -1: none (unplayable, or the channel went to another sound)
        bool streamed = false; // this play is the music stream
    };

    const Sound* SoundFor(const Engine::AudioClip& clip, float pitch);
    const Sound* Decode(const Engine::AudioClip& clip);
    void Start(const Engine::AudioVoice& voice, Channel& playing);
    bool StartStream(const Engine::AudioVoice& voice, Channel& playing);
    static void SetVolume(const Engine::AudioVoice& voice, const Channel& playing);
    void Halt(const Engine::AudioSource* source, Channel& playing);
    bool Owns(const Engine::AudioSource* source, const Channel& playing) const;

    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::map<std::string, Sound> sounds;              // by file (or clip name), then by "file@pitch"
    std::map<std::string, Mix_Music*> streams;        // by file; null when the file would not open
    const Engine::AudioSource* streamOwner = nullptr; // whose play the music stream is
    std::map<const Engine::AudioSource*, Channel> voicesPlaying;
    std::vector<const Engine::AudioSource*> channelOwners; // by mixer channel
    std::map<std::string, int> started;
};

} // namespace Desktop
