/*
 * Builds clips in memory; FromSamples goes through Create for a clamped format, then replaces the
 * length with the one its samples give.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length, int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::max(length, 0.0f);
    // At least 1, as is the channel count, because FromSamples divides by both.
    clip->sampleRate = std::max(sampleRate, 1);
    clip->channels = std::max(channels, 1);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels) {
    auto clip = Create(std::move(name), 0, sampleRate, channels);
    // Five samples in two channels make 2 whole frames; the odd sample is kept but adds no length.
    const size_t frames = samples.size() / static_cast<size_t>(clip->channels);
    clip->length = static_cast<float>(static_cast<double>(frames) / clip->sampleRate);
    clip->samples = std::move(samples);
    return clip;
}

} // namespace Engine
