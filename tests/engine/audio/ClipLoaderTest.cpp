/*
 * Loads a known tone and several broken files through ClipLoader, both by full decoding and by
 * reading the format alone. The two ways must agree on path, format and length for the good file,
 * and both must refuse each bad one with a message. The loudness of each channel shows whether the
 * decoded samples are in the right order.
 */
#include "engine/audio/ClipLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// A quarter second at 8000 Hz, stereo: a 440 Hz tone on the left, silence on the right. Made
// with: sox -R -r 8000 -c 2 -n left-tone.ogg synth 0.25 sine 440 sine 440 remix 1 0 gain -6
const fs::path kLeftTone = fs::path(PLINKAROO_ENGINE_TEST_FILES) / "audio" / "files" / "left-tone.ogg";

// Takes every channels-th sample starting at the given channel, and gives the root of the mean
// square, or 0 when there are no samples. The clip needs at least one channel, or the loop would
// not advance.
double Rms(const AudioClip& clip, int channel) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = static_cast<size_t>(channel); i < clip.samples.size();
         i += static_cast<size_t>(clip.channels)) {
        sum += clip.samples[i] * clip.samples[i];
        ++count;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

TEST(ClipLoaderTest, LoadDecodesInterleavedFramesWithTheFilesFormatAndLength) {
    std::string error;
    auto clip = ClipLoader::Load(kLeftTone, "Tone", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, "Tone");
    EXPECT_EQ(clip->path, kLeftTone.string());
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_FLOAT_EQ(clip->length, 0.25f);
    // 0.25 s at 8000 Hz is 2000 frames, each with one value per channel.
    EXPECT_EQ(clip->samples.size(), 2u * 2000u);
    EXPECT_NEAR(Rms(*clip, 0), 0.5 / std::sqrt(2.0), 0.05); // a sine at -6 dB
    // Swapped or mixed channels would put the tone here; the limit is above 0 because Vorbis
    // coding is lossy.
    EXPECT_LT(Rms(*clip, 1), 0.01);
}

TEST(ClipLoaderTest, LoadInfoReadsTheSameFormatAndLengthWithoutSamples) {
    auto full = ClipLoader::Load(kLeftTone, "Tone");
    auto info = ClipLoader::LoadInfo(kLeftTone, "Tone");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->samples.empty());
    EXPECT_EQ(info->path, full->path);
    EXPECT_EQ(info->sampleRate, full->sampleRate);
    EXPECT_EQ(info->channels, full->channels);
    // Compared exactly, so both ways must arrive at the very same float.
    EXPECT_EQ(info->length, full->length);
}

TEST(ClipLoaderTest, FilesThatAreNotSoundGiveNoClipAndAMessageNamingTheFile) {
    const fs::path folder = fs::temp_directory_path() / "plinkaroo-clip-loader-test";
    fs::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // The unnamed stream closes at the end of this statement, so the whole file is on disk
        // before a loader opens it.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    std::ifstream tone(kLeftTone, std::ios::binary);
    const std::string toneBytes{std::istreambuf_iterator<char>(tone), {}};

    const struct {
        fs::path file;
        std::string why;
    } cases[] = {
        {folder / "missing.ogg", "no such file"},
        {write("text.ogg", "not a sound at all\n"), "not an Ogg Vorbis file"},
        {write("empty.ogg", ""), "Ogg Vorbis"},
        {write("cut.ogg", toneBytes.substr(0, 200)), ""},
    };
    for (const auto& c : cases) {
        for (bool decode : {true, false}) {
            // Declared afresh for each attempt, so a message left by an earlier one cannot satisfy
            // the checks.
            std::string error;
            auto clip = decode ? ClipLoader::Load(c.file, "Bad", &error)
                               : ClipLoader::LoadInfo(c.file, "Bad", &error);
            EXPECT_EQ(clip, nullptr) << c.file;
            EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace Engine
