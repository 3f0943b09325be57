/*
 * Matches what the mixer plays to the voices shown each frame. Present compares them with the
 * plays remembered per source: a new play tries the one music stream first, then a decoded or
 * pitched chunk on a mixer channel, and a source no longer shown is halted. A source's Channel
 * record says what it started, while channelOwners and streamOwner say who holds each output now;
 * both must agree before a volume change or a halt reaches the device. Decoded sounds and opened
 * streams stay cached until the destructor frees them.
 */
#include "desktop/MixerOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace Desktop {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
// Enough for the music, the sound manager's single plays and a few copies of each multi play.
constexpr int kMixerChannels = 32;
// Pitches closer than this share one resampled copy.
constexpr float kPitchStep = 0.01f;
// Clips from a file at least this long are music, streamed rather than decoded whole.
constexpr float kStreamSeconds = 10.0f;

// The pitch is rounded to whole steps, so 1.5 and 1.504 both give "hit.wav@150" and share a copy.
std::string PitchKey(const std::string& key, float pitch) {
    return key + "@" + std::to_string(static_cast<int>(std::lround(pitch / kPitchStep)));
}

// Linear resampling of 16-bit frames: `pitch` 2 plays twice as fast, so half as many frames.
std::vector<uint8_t> Resample16(const Mix_Chunk& chunk, int channels, float pitch) {
    const auto* in = reinterpret_cast<const int16_t*>(chunk.abuf);
    const size_t frames = chunk.alen / (sizeof(int16_t) * static_cast<size_t>(channels));
    if (frames == 0) return {};
    // 1000 frames at pitch 0.5 give 2000. A pitch above the frame count gives none, and SoundFor
    // then uses the unpitched sound.
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    std::vector<uint8_t> bytes(outFrames * sizeof(int16_t) * static_cast<size_t>(channels));
    auto* out = reinterpret_cast<int16_t*>(bytes.data());
    for (size_t frame = 0; frame < outFrames; ++frame) {
        const double at = static_cast<double>(frame) * pitch;
        // Both neighbours are held to the last frame: with 4 frames at pitch 0.5, output frame 7
        // reads at 3.5, between frame 3 and a frame 4 that does not exist, so frame 3 serves as
        // both.
        const size_t first = std::min(static_cast<size_t>(at), frames - 1);
        const size_t second = std::min(first + 1, frames - 1);
        const double part = at - static_cast<double>(first);
        for (int c = 0; c < channels; ++c) {
            const double a = in[first * channels + c];
            const double b = in[second * channels + c];
            out[frame * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * part));
        }
    }
    return bytes;
}

// Sound libraries below SDL (ALSA among them) write pages of complaints to the error stream
// when there is no sound card; the host tells the player in one line of its own instead.
class QuietErrorStream {
public:
    // Keeps a duplicate of the error stream to put back later. If that fails, nothing is
    // redirected, as it could not be undone.
    QuietErrorStream() : saved(dup(STDERR_FILENO)) {
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietErrorStream() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;

private:
    int saved;
};

} // namespace

std::shared_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    // Lives until Open returns, so every return path gives the error stream back.
    const QuietErrorStream quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    std::shared_ptr<MixerOutput> output(new MixerOutput());
    // Later decoding and resampling go by what the mixer reports here, not by the constants asked
    // for.
    Mix_QuerySpec(&output->frequency, &output->format, &output->channels);
    // One entry per channel the mixer really allocated, so a channel number is its own index.
    output->channelOwners.assign(static_cast<size_t>(Mix_AllocateChannels(kMixerChannels)), nullptr);
    return output;
}

// Playback halts before the chunks are freed, since channels read from their memory. Mix_FreeChunk
// leaves the samples of a Mix_QuickLoad_RAW chunk alone; the owned vectors release those when the
// map is destroyed.
MixerOutput::~MixerOutput() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, sound] : sounds)
        Mix_FreeChunk(sound.chunk);
    for (auto& [key, stream] : streams)
        if (stream != nullptr) Mix_FreeMusic(stream);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerOutput::Playing() const {
    return Mix_Playing(-1) + (Mix_PlayingMusic() ? 1 : 0);
}

bool MixerOutput::Streams(const Engine::AudioClip& clip) {
    // A clip without a file is not streamed, however long it is; a file clip of exactly 10 seconds
    // is.
    return !clip.path.empty() && clip.length >= kStreamSeconds;
}

void MixerOutput::Present(const std::vector<Engine::AudioVoice>& voices) {
    std::set<const Engine::AudioSource*> present;
    for (const Engine::AudioVoice& voice : voices) {
        if (voice.source == nullptr || voice.clip == nullptr) continue;
        present.insert(voice.source);
        Channel& playing = voicesPlaying[voice.source];
        // A new playId on a known source means it was started again, so the old sound is cut
        // first. Halt needs the old record to find its channel, hence the reset comes after it.
        if (playing.playId != voice.playId || !playing.begun) {
            Halt(voice.source, playing);
            // Marked as begun before the attempt, so a play that cannot start stays silent instead
            // of being retried each frame.
            playing = {voice.playId, true, -1};
            Start(voice, playing);
        }
        if (Owns(voice.source, playing)) SetVolume(voice, playing);
    }
    // Sources missing from this frame's voices have stopped. A voice without a clip was not noted
    // as present, so its earlier play ends here too.
    for (auto it = voicesPlaying.begin(); it != voicesPlaying.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        Halt(it->first, it->second);
        it = voicesPlaying.erase(it);
    }
}

// Full volume is 128, so 0.5 becomes 64. Call it only once Owns has agreed: with channel -1,
// Mix_Volume would change every channel.
void MixerOutput::SetVolume(const Engine::AudioVoice& voice, const Channel& playing) {
    const int volume = static_cast<int>(std::lround(std::clamp(voice.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (playing.streamed)
        Mix_VolumeMusic(volume);
    else
        Mix_Volume(playing.channel, volume);
}

bool MixerOutput::StartStream(const Engine::AudioVoice& voice, Channel& playing) {
    // False sends Start on to a mixer channel. An owner whose track has run out still stands in
    // streamOwner, so the mixer is asked as well, and the stream can then pass to another source.
    if (!Streams(*voice.clip) || (streamOwner != nullptr && Mix_PlayingMusic())) return false;
    auto found = streams.find(voice.clip->path);
    if (found == streams.end()) {
        Mix_Music* stream = Mix_LoadMUS(voice.clip->path.c_str());
        if (stream == nullptr)
            Engine::Log::Warning("cannot stream the sound " + voice.clip->path + ": " + Mix_GetError());
        // A null stream is stored too, so a file that will not open is tried and reported once.
        found = streams.emplace(voice.clip->path, stream).first;
    }
    // Started silent, so the first frame's volume is in place before anything is heard.
    Mix_VolumeMusic(0);
    if (found->second == nullptr || Mix_PlayMusic(found->second, voice.loop ? -1 : 1) != 0) return false;
    playing.streamed = true;
    streamOwner = voice.source;
    ++started[voice.clip->name];
    if (Engine::Log::IsWriting()) Engine::Log::Info("mixer: " + voice.clip->name + " (streamed)");
    return true;
}

void MixerOutput::Start(const Engine::AudioVoice& voice, Channel& playing) {
    if (StartStream(voice, playing)) return;
    const Sound* sound = SoundFor(*voice.clip, voice.pitch);
    if (sound == nullptr) return;
    // Here the count is of extra repeats, so 0 plays once, while Mix_PlayMusic above takes 1 for
    // that; -1 loops in both. The result is -1 when no channel is free, and the play then stays
    // silent.
    const int channel = Mix_PlayChannel(-1, sound->chunk, voice.loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwners.size()) return;
    // A free channel: its last owner's sound ended there, and that owner must not halt this one.
    playing.channel = channel;
    channelOwners[static_cast<size_t>(channel)] = voice.source;
    ++started[voice.clip->name];
    if (Engine::Log::IsWriting()) Engine::Log::Info("mixer: " + voice.clip->name);
}

// Does nothing when the output has passed to another source. The record is reset afterwards, so a
// second halt has no effect.
void MixerOutput::Halt(const Engine::AudioSource* source, Channel& playing) {
    if (!Owns(source, playing)) return;
    if (playing.streamed) {
        Mix_HaltMusic();
        streamOwner = nullptr;
        playing.streamed = false;
        return;
    }
    Mix_HaltChannel(playing.channel);
    channelOwners[static_cast<size_t>(playing.channel)] = nullptr;
    playing.channel = -1;
}

// If A's sound ends on channel 3 and B's starts there, A's record still says 3 but the owner is B,
// so A can no longer halt or change it.
bool MixerOutput::Owns(const Engine::AudioSource* source, const Channel& playing) const {
    if (playing.streamed) return streamOwner == source;
    return playing.channel >= 0 && static_cast<size_t>(playing.channel) < channelOwners.size() &&
           channelOwners[static_cast<size_t>(playing.channel)] == source;
}

const MixerOutput::Sound* MixerOutput::SoundFor(const Engine::AudioClip& clip, float pitch) {
    const Sound* plain = Decode(clip);
    // The unpitched sound is used within half a step of 1 (0.995 to 1.005), for a pitch that is
    // zero, negative or not a number, and on a device whose format is not the 16-bit one
    // Resample16 reads.
    if (plain == nullptr || std::fabs(pitch - 1.0f) < kPitchStep / 2 || !(pitch > 0) ||
        format != AUDIO_S16SYS)
        return plain;
    const std::string key = PitchKey(clip.path.empty() ? clip.name : clip.path, pitch);
    if (auto found = sounds.find(key); found != sounds.end()) return &found->second;
    Sound pitched;
    pitched.owned = Resample16(*plain->chunk, channels, pitch);
    if (pitched.owned.empty()) return plain;
    // The chunk points into owned without copying it. Moving the vector into the map keeps its
    // buffer, so the pointer stays good; copying the Sound would not.
    pitched.chunk = Mix_QuickLoad_RAW(pitched.owned.data(), static_cast<Uint32>(pitched.owned.size()));
    if (pitched.chunk == nullptr) return plain;
    return &sounds.emplace(key, std::move(pitched)).first->second;
}

const MixerOutput::Sound* MixerOutput::Decode(const Engine::AudioClip& clip) {
    const std::string key = clip.path.empty() ? "clip:" + clip.name : clip.path;
    // An entry with a null chunk records an earlier failure.
    if (auto found = sounds.find(key); found != sounds.end())
        return found->second.chunk != nullptr ? &found->second : nullptr;
    Sound sound;
    if (!clip.path.empty()) {
        sound.chunk = Mix_LoadWAV(clip.path.c_str());
        if (sound.chunk == nullptr)
            Engine::Log::Warning("cannot read the sound " + clip.path + ": " + Mix_GetError());
    } else if (!clip.samples.empty()) {
        // Float samples to the device's format.
        SDL_AudioCVT convert;
        if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                              format, static_cast<Uint8>(channels), frequency) >= 0) {
            const size_t bytes = clip.samples.size() * sizeof(float);
            // SDL converts in place, so the buffer needs room for the largest stage: 4000 bytes
            // with a len_mult of 2 need 8000.
            sound.owned.resize(bytes * static_cast<size_t>(std::max(convert.len_mult, 1)));
            std::memcpy(sound.owned.data(), clip.samples.data(), bytes);
            convert.buf = sound.owned.data();
            convert.len = static_cast<int>(bytes);
            if (SDL_ConvertAudio(&convert) == 0) {
                // Cut to the converted length before the chunk takes its pointer and size, or the
                // spare room would be played as sound.
                sound.owned.resize(static_cast<size_t>(convert.len_cvt));
                sound.chunk = Mix_QuickLoad_RAW(sound.owned.data(), static_cast<Uint32>(sound.owned.size()));
            }
        }
    }
    // A clip that cannot be played is remembered too, so it is not tried every frame.
    Sound& kept = sounds.emplace(key, std::move(sound)).first->second;
    return kept.chunk != nullptr ? &kept : nullptr;
}

} // namespace Desktop
