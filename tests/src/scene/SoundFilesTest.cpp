/*
 * Checks the game's sound files against a table of names and lengths, and checks how the clip list
 * is built from them. The list carries lengths without samples, so the tests decode the files
 * separately when they need to measure loudness or the seam of a loop. Two tests point the assets
 * folder at a folder of their own, build the list again and see how replaced or missing files show
 * in it. That folder is a shared setting, so each of them sets it back to the default.
 */
#include "scene/SoundClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Constant.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Log.h"
#include "frame/AssetsFolder.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;

class SoundFilesTest : public GameTesting::GameTest {};

// Every sound the game plays, with the length its timing was tuned with (seconds): the files
// must keep these lengths, or the sound manager's waits would move.
const struct {
    std::string_view name;
    float length;
} kSounds[] = {
    {Constant::sound.Sound_Fire, 0.3f},         {Constant::sound.Sound_Combine, 0.5f},
    {Constant::sound.Sound_Wow, 1.0f},          {Constant::sound.Sound_Good, 1.1f},
    {Constant::sound.Sound_Great, 1.2f},        {Constant::sound.Sound_Excellent, 1.3f},
    {Constant::sound.Sound_Unbeliveable, 1.5f}, {Constant::sound.Sound_Amazing, 1.4f},
    {Constant::sound.Sound_Start, 1.2f},        {Constant::sound.Sound_Win, 2.6f},
    {Constant::sound.Sound_Lose, 2.4f},         {Constant::sound.Sound_BGM, 72.0f},
    {Constant::sound.Sound_BGM2, 64.0f},        {Constant::sound.Sound_BGM3, 80.0f},
    {Constant::sound.Sound_BGM4, 68.0f},        {Constant::sound.Sound_BGM5, 88.0f},
};

struct Levels {
    float peak = 0;
    double rms = 0;
    double rmsStep = 0; // between neighbouring samples
};

Levels Measure(const std::vector<float>& samples) {
    Levels levels;
    double sum = 0, steps = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        levels.peak = std::max(levels.peak, std::abs(samples[i]));
        sum += samples[i] * samples[i];
        // The first sample has no neighbour before it, so n samples give n - 1 steps.
        if (i > 0) steps += (samples[i] - samples[i - 1]) * (samples[i] - samples[i - 1]);
    }
    levels.rms = std::sqrt(sum / static_cast<double>(samples.size()));
    levels.rmsStep = std::sqrt(steps / static_cast<double>(samples.size() - 1));
    return levels;
}

TEST_F(SoundFilesTest, EverySoundIsAFileThatDecodesToAnAudibleClipOfItsTunedLength) {
    Frame::SoundManager* manager = SoundClips::PlaceSoundManager(world);
    for (const auto& sound : kSounds) {
        SCOPED_TRACE(std::string(sound.name));
        const Frame::SoundArg entry = manager->GetSoundName(sound.name);
        ASSERT_NE(entry.audioClip, nullptr);
        const Engine::AudioClip& listed = *entry.audioClip;
        EXPECT_EQ(fs::path(listed.path),
                  Frame::AssetsFolder() / "Sounds" / (std::string(sound.name) + ".ogg"));
        // Compared exactly, so the length read from the file must come out as the very float in
        // the table.
        EXPECT_EQ(listed.length, sound.length);
        EXPECT_TRUE(listed.samples.empty()); // the play reads lengths only

        std::string error;
        const auto decoded = Engine::ClipLoader::Load(listed.path, listed.name, &error);
        ASSERT_NE(decoded, nullptr) << error;
        EXPECT_EQ(decoded->length, listed.length);
        // Rounds to the nearest sample, because the product may fall just short of a whole number.
        // At 44100 samples a second, 0.3 seconds must give 13230. The count equals length times
        // rate only for a single channel, which is checked next.
        EXPECT_EQ(decoded->samples.size(),
                  static_cast<size_t>(std::lround(sound.length * static_cast<float>(decoded->sampleRate))));
        EXPECT_EQ(decoded->channels, 1);
        const Levels levels = Measure(decoded->samples);
        EXPECT_GT(levels.rms, 0.03) << "too quiet";
        EXPECT_LT(levels.peak, 1.0f) << "clipped";
    }
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

TEST_F(SoundFilesTest, MusicLoopsWithoutAClickWhereTheEndRunsIntoTheStart) {
    for (int track = 1; track <= 5; ++track) {
        const std::string_view name = Constant::sound.BGMSound(track);
        SCOPED_TRACE(std::string(name));
        const auto music = Engine::ClipLoader::Load(SoundClips::ClipFile(name), std::string(name));
        ASSERT_NE(music, nullptr);
        const Levels levels = Measure(music->samples);
        // When the track repeats, the last sample is followed by the first, so their difference is
        // the jump heard at the seam.
        const float seam = std::abs(music->samples.front() - music->samples.back());
        // The limit follows the track's own movement: with a typical step of 0.01, the seam must
        // stay below 0.03.
        EXPECT_LT(seam, 3 * levels.rmsStep);
    }
}

// Clips are read once per file's bytes: a file replaced after a scene was built gives the
// next scene its new length.
TEST_F(SoundFilesTest, AReplacedSoundFileGivesTheNextListItsNewLength) {
    const fs::path assets = dataFolder / "assets";
    fs::create_directories(assets);
    // Works on a copy, because one of the files is overwritten below.
    fs::copy(Frame::AssetsFolder() / "Sounds", assets / "Sounds");
    Frame::SetAssetsFolder(assets);
    // Builds the list anew on each call, so it sees the files as they are at that moment. The -1
    // for a name not in the list cannot be mistaken for a length.
    const auto lengthOf = [](std::string_view name) {
        for (const Frame::SoundArg& entry : SoundClips::BuildClipList())
            if (entry.audioClip->name == name) return entry.audioClip->length;
        return -1.0f;
    };
    const float win = lengthOf(Constant::sound.Sound_Win);
    const float lose = lengthOf(Constant::sound.Sound_Lose);
    // If both clips were equally long, replacing one by the other would prove nothing.
    ASSERT_NE(win, lose);
    EXPECT_EQ(lengthOf(Constant::sound.Sound_Win), win);
    // ClipFile follows the assets folder set above, so both paths lie in the copy.
    fs::copy_file(SoundClips::ClipFile(Constant::sound.Sound_Lose),
                  SoundClips::ClipFile(Constant::sound.Sound_Win), fs::copy_options::overwrite_existing);
    EXPECT_EQ(lengthOf(Constant::sound.Sound_Win), lose);
    Frame::SetAssetsFolder({});
    // Back in the default folder the old length must return: the replaced file's result may not
    // stick to the clip's name.
    EXPECT_EQ(lengthOf(Constant::sound.Sound_Win), win);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

TEST_F(SoundFilesTest, AMissingSoundFileIsLoggedAndItsClipIsSilent) {
    const fs::path empty = dataFolder / "assets";
    fs::create_directories(empty);
    Frame::SetAssetsFolder(empty);
    const std::vector<Frame::SoundArg> list = SoundClips::BuildClipList();
    // Restored before the checks, as a failing ASSERT would leave the test with the empty folder
    // still set.
    Frame::SetAssetsFolder({});

    // Missing files do not shorten the list; each sound keeps an entry with a clip of length 0.
    ASSERT_EQ(list.size(), std::size(kSounds));
    for (const Frame::SoundArg& entry : list) {
        ASSERT_NE(entry.audioClip, nullptr);
        EXPECT_EQ(entry.audioClip->length, 0);
    }
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "Fire.ogg: no such file"), 1);
}

} // namespace
