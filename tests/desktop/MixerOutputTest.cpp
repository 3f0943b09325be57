// The mixer output on SDL's dummy audio driver: music streams from its file, effects play on
// channels beside it, and a source that leaves the voice list is silenced.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/MixerOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"

namespace {

std::shared_ptr<Engine::AudioClip> ShippedClip(const std::string& name) {
    const std::string file = std::string(PLINKAROO_ASSETS_DIR) + "/Sounds/" + name + ".ogg";
    auto clip = Engine::ClipLoader::LoadInfo(file, name);
    EXPECT_NE(clip, nullptr) << name;
    if (clip) clip->path = file;
    return clip;
}

Engine::AudioVoice Voice(const Engine::AudioSource* source, std::shared_ptr<Engine::AudioClip> clip,
                         uint64_t playId, bool loop) {
    Engine::AudioVoice voice;
    voice.source = source;
    voice.clip = std::move(clip);
    voice.playId = playId;
    voice.loop = loop;
    voice.volume = 0.5f;
    return voice;
}

TEST(MixerOutputTest, MusicStreamsBesideTheEffectsAndStopsWithItsSource) {
    std::string error;
    auto mixer = Desktop::MixerOutput::Open(error);
    ASSERT_NE(mixer, nullptr) << error;
    const auto music = ShippedClip("BGM");
    const auto otherMusic = ShippedClip("BGM2");
    const auto shot = ShippedClip("Fire");
    ASSERT_TRUE(music && otherMusic && shot);
    EXPECT_TRUE(Desktop::MixerOutput::Streams(*music));
    EXPECT_FALSE(Desktop::MixerOutput::Streams(*shot));

    // Stand-ins for the sources: only their addresses are used.
    Engine::AudioSource* const musicSource = reinterpret_cast<Engine::AudioSource*>(0x10);
    Engine::AudioSource* const secondSource = reinterpret_cast<Engine::AudioSource*>(0x20);
    Engine::AudioSource* const shotSource = reinterpret_cast<Engine::AudioSource*>(0x30);

    mixer->Present({Voice(musicSource, music, 1, true), Voice(shotSource, shot, 1, false)});
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(mixer->Playing(), 2);
    EXPECT_EQ(mixer->Started().at("BGM"), 1);
    EXPECT_EQ(mixer->Started().at("Fire"), 1);

    // A second long clip while the stream is taken plays on a channel of its own.
    mixer->Present({Voice(musicSource, music, 1, true), Voice(secondSource, otherMusic, 1, true)});
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(mixer->Started().at("BGM2"), 1);
    EXPECT_EQ(mixer->Playing(), 2);

    // The music's source stops: the stream halts, and the other source's play goes on.
    mixer->Present({Voice(secondSource, otherMusic, 1, true)});
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(mixer->Playing(), 1);

    // Played again, the music streams again from the start.
    mixer->Present({Voice(musicSource, music, 2, true)});
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(mixer->Started().at("BGM"), 2);
    EXPECT_EQ(mixer->Playing(), 1);

    mixer->Present({});
    EXPECT_EQ(mixer->Playing(), 0);
}

} // namespace
