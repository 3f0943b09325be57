/*
 * Checks that length counts frames, not single samples: 2 * 22050 values in 2 channels at 44100 Hz
 * last 0.5 s.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(AudioClipTest, LengthFollowsFromInterleavedSamples) {
    auto stereo = AudioClip::FromSamples("Stereo", std::vector<float>(2 * 22050), 44100, 2);
    EXPECT_FLOAT_EQ(stereo->length, 0.5f);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->name, "Stereo");
}

} // namespace
} // namespace Engine
