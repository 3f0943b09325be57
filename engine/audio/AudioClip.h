#pragma once
// A sound: its name, length and format, and the samples a host plays.
//
// Clips are assets, shared by every source that plays them. Headless, a clip may carry no
// samples at all: its length alone decides how long it plays.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    std::string name;
    float length = 0; // seconds
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples; // interleaved frames, -1 … 1; may be empty
    std::string path;           // the sound file it comes from; empty when made in memory

    // A clip of `length` seconds with no samples.
    static std::shared_ptr<AudioClip> Create(std::string name, float length, int sampleRate = 44100,
                                             int channels = 1);
    // A clip holding `samples`; its length follows from them.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels);
};

} // namespace Engine
