/*
 * Drives audio sources through a world stepped by hand and checks their play state, their position
 * and what reaches the audio output. A test sets up a source, starts it and steps the driver, and
 * the position moves by 0.125 s times the pitch in each frame. Play, Pause, disabling and cloning
 * are checked between steps. The last test puts a recording output into the world's AudioSystem to
 * see the voices presented in each frame.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Frames of 1/8 s, exact in binary, so play positions compare exactly.
struct AudioSourceTest : ::testing::Test {
    World world;
    HeadlessDriver driver{world, 0.125f};

    // The component is already awake when its clip is set here, so tests that use this helper
    // start the play themselves.
    AudioSource* MakeSource(float clipLength, bool playOnAwake = false) {
        auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = playOnAwake;
        source->clip = AudioClip::Create("Beep", clipLength);
        return source;
    }
};

TEST_F(AudioSourceTest, AClipEndsOnTimeAndRewinds) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    // Seven frames reach 0.875 s, one short of the end; the eighth reaches 1.0 s, which stops the
    // play and sets the time back to 0.
    driver.Step(7);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time, 0.875f);
    driver.Step(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time, 0);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndPlaysOn) {
    AudioSource* source = MakeSource(1.0f);
    source->loop = true;
    source->Play();
    // Ten frames make 1.25 s, so the position wraps once and stands at 0.25 s.
    driver.Step(10);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time, 0.25f);
}

TEST_F(AudioSourceTest, PitchScalesHowFastTheClipPlays) {
    // A frame moves the position by 0.125 * pitch, so a clip of 1 s ends after 8 / pitch frames: 4
    // at pitch 2, 16 at pitch 0.5.
    const struct {
        float pitch;
        int framesToEnd;
    } cases[] = {{1, 8}, {2, 4}, {0.5f, 16}};
    for (const auto& c : cases) {
        AudioSource* source = MakeSource(1.0f);
        source->pitch = c.pitch;
        source->Play();
        // Looking one frame before the end as well pins the exact frame, not just an upper limit.
        driver.Step(c.framesToEnd - 1);
        EXPECT_TRUE(source->IsPlaying()) << c.pitch;
        driver.Step(1);
        EXPECT_FALSE(source->IsPlaying()) << c.pitch;
    }
}

TEST_F(AudioSourceTest, PositionFollowsRealTimeWhateverTheTimeScale) {
    AudioSource* source = MakeSource(1.0f);
    // Scaled time stands still at 0, so the 0.25 s reached below can come only from unscaled time.
    world.time.timeScale = 0;
    source->Play();
    driver.Step(2);
    EXPECT_FLOAT_EQ(source->time, 0.25f);
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingSourceAndResumesAPausedOne) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    driver.Step(4);
    source->Play();
    EXPECT_FLOAT_EQ(source->time, 0);
    driver.Step(2);
    source->Pause();
    // Paused frames add nothing: the position stays at the 0.25 s of the two frames before, and
    // one more frame after resuming gives 0.375 s.
    driver.Step(3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time, 0.25f);
    source->Play();
    driver.Step(1);
    EXPECT_FLOAT_EQ(source->time, 0.375f);
}

TEST_F(AudioSourceTest, APlayStartedDuringAFrameMovesOnFromTheNextFrame) {
    AudioSource* source = MakeSource(1.0f);
    driver.Step(1);
    struct Starter : Behaviour<Starter> {
        AudioSource* source = nullptr;
        void Update() override {
            // Without the check each Update would restart the play, and the time would never leave
            // 0.
            if (!source->IsPlaying()) source->Play();
        }
    };
    source->gameObject->AddComponent<Starter>()->source = source;
    driver.Step(1); // Starter starts now; its first update plays the clip
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time, 0);
    driver.Step(1);
    EXPECT_FLOAT_EQ(source->time, 0.125f);
}

TEST_F(AudioSourceTest, WithoutAClipOrWhileDisabledNothingPlays) {
    AudioSource* source = MakeSource(1.0f);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    // The clip is put back first, so that being disabled is the one reason left for Play to do
    // nothing.
    source->clip = AudioClip::Create("Beep", 1.0f);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsClonesAndDisablingStops) {
    GameObject* prototype = world.CreateTemplate("Jingle");
    auto* templateSource = prototype->AddComponent<AudioSource>();
    // Nothing here sets playOnAwake, so the clone's play below relies on it being on by default.
    // The template itself stays silent because templates never wake.
    templateSource->clip = AudioClip::Create("Jingle", 2.0f);
    EXPECT_FALSE(templateSource->IsPlaying());

    auto* source = world.Instantiate(*prototype)->GetComponent<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    driver.Step(2);
    // A copy of a playing source takes its settings, not its play.
    source->playOnAwake = false;
    // With playOnAwake off, the copy could be playing only if the play state had been copied too.
    auto* copy = world.Instantiate(*source->gameObject)->GetComponent<AudioSource>();
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->clip, source->clip);

    // Deactivating stops rather than pauses: a pause would leave the time at 0.25 s.
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time, 0);
}

// Keeps a copy of the voices of each frame, so that a test can compare frames after later ones
// have run.
struct RecordingOutput : AudioOutput {
    std::vector<std::vector<AudioVoice>> frames;
    void Present(const std::vector<AudioVoice>& voices) override { frames.push_back(voices); }
};

TEST_F(AudioSourceTest, TheOutputSeesEachFrameWhatPlays) {
    auto output = std::make_shared<RecordingOutput>();
    world.System<AudioSystem>().SetOutput(output);
    AudioSource* music = MakeSource(10.0f);
    AudioSource* click = MakeSource(0.25f);
    // A muted source is still presented as a voice, with volume 0, so it keeps its place in the
    // list.
    music->mute = true;
    music->Play();
    click->volume = 0.5f;
    click->Play();

    driver.Step(2);
    ASSERT_EQ(output->frames.size(), 2u);
    ASSERT_EQ(output->frames[0].size(), 2u);
    // This reference outlives later steps: when frames grows, its inner vectors are moved and
    // their elements stay where they are.
    const AudioVoice& first = output->frames[0][0];
    EXPECT_EQ(first.source, music);
    EXPECT_EQ(first.clip, music->clip);
    EXPECT_FLOAT_EQ(first.volume, 0);
    EXPECT_FLOAT_EQ(output->frames[0][1].volume, 0.5f);
    // The click has ended in the second frame; the music plays on under the same play.
    ASSERT_EQ(output->frames[1].size(), 1u);
    EXPECT_EQ(output->frames[1][0].playId, first.playId);
    EXPECT_FLOAT_EQ(output->frames[1][0].time, 0.25f);

    // Restarting gives a new playId, by which an output can tell a restart from a play that goes
    // on.
    music->Play();
    driver.Step(1);
    EXPECT_NE(output->frames[2][0].playId, first.playId);
}

} // namespace
} // namespace Engine
