/*
 * Checks which audio source plays a clip, how long it is held, and what happens when a play ends,
 * is stopped, fades or is refused by the player's settings. PlayOnce holds one source for a clip
 * and restarts it on a replay; PlayMulty lets copies overlap on idle sources below the manager or
 * on one it adds; PlayMutly repeats a clip at fixed intervals. The tests let time pass with Run,
 * then look at the held source, the playing sources and the manager's lists. The last test uses
 * the game's own clip list in place of the small one made here.
 */
#include "frame/SoundManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Constant.h"
#include "engine/core/Time.h"
#include "frame/GameData.h"
#include "scene/SoundClips.h"
#include "support/GameTest.h"

namespace {

using Engine::AudioSource;
using Frame::ClipPtr;
using Frame::SettingType;
using Frame::SoundManager;

// A placed sound manager with clips of lengths in eighths of a second, stepped at 1/8 s so
// that play positions, fades and ends fall exactly on frames.
class SoundManagerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        manager = Make("SoundManager")->AddComponent<SoundManager>();
        // After the name come the length in seconds, the volume and the pitch. Only "Win" differs
        // from 1 in the last two, which shows whether they reach the source.
        manager->audioClips = {Entry("Combine", 0.5f), Entry("Fire", 0.25f), Entry("Win", 1.5f, 0.5f, 1.5f),
                               Entry("BGM", 2), Entry("BGM2", 2)};
        // The tests act on this pointer, so it has to be the manager that Instance gives to other
        // code.
        ASSERT_EQ(SoundManager::Instance(), manager);
    }

    static Frame::SoundArg Entry(const char* name, float length, float volume = 1, float pitch = 1) {
        return {Engine::AudioClip::Create(name, length), volume, pitch};
    }
    ClipPtr Clip(const char* name) const { return manager->GetSoundName(name).audioClip; }
    AudioSource* Held(const char* name) const { return manager->GetClipSource(Clip(name)); }
    // Sources that play the clip now, on the manager's object or below it.
    std::vector<AudioSource*> Playing(const char* name) const {
        std::vector<AudioSource*> found;
        for (AudioSource* source : manager->gameObject->GetComponentsInChildren<AudioSource>())
            if (source->clip == Clip(name) && source->IsPlaying()) found.push_back(source);
        return found;
    }
    size_t OwnSources() const { return manager->gameObject->GetComponents<AudioSource>().size(); }
    AudioSource* AddSpeaker() {
        auto* source = Make("Speaker", manager->gameObject)->AddComponent<AudioSource>();
        // Keeps the source idle until a test or the manager plays it.
        source->playOnAwake = false;
        return source;
    }
    static void SetSettings(bool music, bool sound) {
        Frame::GameData::Instance()->ChangeSetting(SettingType::Music, music);
        Frame::GameData::Instance()->ChangeSetting(SettingType::Sound, sound);
    }
    void Run(float seconds) { eighths.RunFor(seconds); }

    // A second driver over the same world. Multiples of 1/8 are exact in binary, so many times
    // below can be compared without a tolerance.
    Engine::HeadlessDriver eighths{world, 0.125f};
    SoundManager* manager = nullptr;
};

// ---- Single play ----------------------------------------------------------------------------

TEST_F(SoundManagerTest, AReplayRestartsTheHeldSourceAndTheHoldEndsAfterTheFirstLength) {
    // The last four arguments are loop, callback, fade in, and whether the clip counts as music.
    manager->PlayOnce("Combine", 1, false, nullptr, false, false);
    AudioSource* source = Held("Combine");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.25f);
    const uint64_t firstPlay = source->PlayId();
    EXPECT_FLOAT_EQ(source->time, 0.25f);

    manager->PlayOnce("Combine", 1, false, nullptr, false, false);
    EXPECT_EQ(Held("Combine"), source);
    EXPECT_NE(source->PlayId(), firstPlay);
    EXPECT_EQ(source->time, 0);
    EXPECT_EQ(OwnSources(), 1u);

    // The replay does not move the end set by the first play. At 0.25 + 0.125 = 0.375 s the source
    // is still held; at 0.5 s it is released, although the replay is then only 0.25 s old, half
    // its length.
    Run(0.125f);
    EXPECT_EQ(Held("Combine"), source);
    Run(0.125f); // the first play's length
    EXPECT_EQ(Held("Combine"), nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->loop);
    ASSERT_EQ(manager->asList.size(), 1u);
    EXPECT_EQ(manager->asList.back(), source);
    EXPECT_EQ(source->clip, Clip("Combine")); // a single-play source keeps its clip

    // Idle sources are taken first in, first out.
    manager->PlayOnce("Fire", 1, false, nullptr, false, false);
    EXPECT_EQ(Held("Fire"), source);
    EXPECT_EQ(OwnSources(), 1u);
}

TEST_F(SoundManagerTest, ALoopingPlayHoldsItsSourceUntilStoppedAndKeepsNoCallback) {
    int calls = 0;
    manager->PlayOnce(
        "BGM", 1, true, [&] { ++calls; }, false, true);
    AudioSource* source = Held("BGM");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    // A looping play has no natural end, so the callback is not even stored.
    EXPECT_TRUE(manager->callBackDictionary.empty());

    Run(5); // two and a half lengths
    EXPECT_EQ(Held("BGM"), source);
    EXPECT_TRUE(source->IsPlaying());

    // Turning music off starts no more music and stops none.
    SetSettings(false, true);
    manager->PlayOnce("BGM2", 1, true, nullptr, false, true);
    EXPECT_EQ(Held("BGM2"), nullptr);
    EXPECT_TRUE(source->IsPlaying());

    manager->StopSound("BGM", false, nullptr);
    EXPECT_EQ(Held("BGM"), nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->loop);
    // Longer than the clip's 2 s, so an end still pending after the stop would show up as a call.
    Run(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager->stopSoundRequests, std::vector<std::string>{"BGM"});
}

TEST_F(SoundManagerTest, ACallbackRunsOnceAtTheNaturalEnd) {
    int calls = 0;
    manager->PlayOnce(
        "Combine", 1, false, [&] { ++calls; }, false, false);
    // One frame short of the 0.5 s length; the next frame reaches it.
    Run(0.375f);
    EXPECT_EQ(calls, 0);
    Run(0.125f);
    EXPECT_EQ(calls, 1);
    Run(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(manager->callBackDictionary.empty());
}

TEST_F(SoundManagerTest, AStopCallsNoCallbackAndCancelsThePendingEnd) {
    int calls = 0;
    manager->PlayOnce(
        "Combine", 1, false, [&] { ++calls; }, false, false);
    Run(0.25f);
    manager->StopSound("Combine", false, nullptr);
    EXPECT_EQ(Held("Combine"), nullptr);
    EXPECT_TRUE(Playing("Combine").empty());

    // A fresh play right after: the stopped play's end must not release it.
    manager->PlayOnce("Combine", 1, false, nullptr, false, false);
    // The stopped play would have ended at 0.5 s, which is 0.25 s into the new one. The clip must
    // still be held at that moment and be released only after the new play's own 0.5 s.
    Run(0.25f);
    EXPECT_NE(Held("Combine"), nullptr);
    Run(0.25f);
    EXPECT_EQ(Held("Combine"), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(SoundManagerTest, AFadeInRisesToTheEntrysVolumeAndPitchDoesNotShortenTheHold) {
    manager->PlayOnce("Win", 1, false, nullptr, true, false);
    AudioSource* source = Held("Win");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->pitch, 1.5f);
    EXPECT_EQ(source->volume, 0);
    Run(0.375f);
    // The fade is linear over 0.8 s, so after 0.375 s the volume is about 0.234 on its way to 0.5.
    EXPECT_NEAR(source->volume, 0.5f * 0.375f / 0.8f, 1e-5f);
    // 0.875 s is past the end of the fade, and the volume stays at the entry's 0.5 and does not go
    // on to 1.
    Run(0.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);

    Run(0.125f); // 1 s: the sound is over at pitch 1.5, the hold lasts the clip's length
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Held("Win"), source);
    Run(0.5f);
    EXPECT_EQ(Held("Win"), nullptr);
}

TEST_F(SoundManagerTest, AFadingStopSilencesTheClipThenFadesInTheNextLooping) {
    manager->PlayOnce("BGM", 1, true, nullptr, false, true);
    AudioSource* old = Held("BGM");
    // The clip to stop is given by name, but the one to follow it as a clip. The second one waits
    // until the first has faded out.
    manager->StopSound("BGM", true, Clip("BGM2"));

    // The tween moves from the next frame: 1 - k/8 / 0.8 after k frames, done after 7.
    for (int frame = 1; frame <= 6; ++frame) {
        Run(0.125f);
        EXPECT_NEAR(old->volume, 1 - frame * 0.125f / 0.8f, 1e-5f) << frame;
        EXPECT_EQ(Held("BGM"), old);
        EXPECT_EQ(Held("BGM2"), nullptr);
    }
    // The seventh frame reaches 0.875 s, past the 0.8 s fade. Within this one frame the old source
    // is released and the next clip starts, looping and still silent.
    Run(0.125f);
    EXPECT_EQ(Held("BGM"), nullptr);
    EXPECT_TRUE(Playing("BGM").empty());
    AudioSource* next = Held("BGM2");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->loop);
    EXPECT_EQ(next->volume, 0);

    // The fade in counts its own 0.8 s from the start of the new clip: 0.375 s gives a volume of
    // about 0.469.
    Run(0.375f);
    EXPECT_NEAR(next->volume, 0.375f / 0.8f, 1e-5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(next->volume, 1);
    EXPECT_EQ(Playing("BGM2").size(), 1u);
}

// ---- Settings -------------------------------------------------------------------------------

TEST_F(SoundManagerTest, ThePlayersSettingsDecideWhetherAPlayByNameStarts) {
    // A play as music depends on the music setting alone, and an effect on the sound setting
    // alone. With music off and sound on, for example, the music is refused and the effect still
    // starts.
    const struct {
        bool musicOn, soundOn, music, plays;
    } cases[] = {
        {true, true, true, true},   {true, true, false, true},   {false, true, true, false},
        {false, true, false, true}, {true, false, false, false}, {true, false, true, true},
    };
    // The lambdas capture nothing and so convert to plain function pointers. PlayMutly gets 0
    // repeats, which makes it a single play like the other two.
    const struct {
        const char* how;
        void (*play)(SoundManager&, bool music);
    } ways[] = {
        {"PlayOnce",
         [](SoundManager& m, bool music) { m.PlayOnce("Combine", 1, false, nullptr, false, music); }},
        {"PlayMulty", [](SoundManager& m, bool music) { m.PlayMulty("Combine", 1, false, music); }},
        {"PlayMutly", [](SoundManager& m, bool music) { m.PlayMutly("Combine", 0, 1, false, music); }},
    };
    for (const auto& c : cases)
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << way.how << " music " << c.musicOn << " sound " << c.soundOn
                                            << " as music " << c.music);
            SetSettings(c.musicOn, c.soundOn);
            way.play(*manager, c.music);
            EXPECT_EQ(Playing("Combine").size(), c.plays ? 1u : 0u);
            Run(1); // over and cleaned up before the next case
        }
    // Every play by name was recorded, played or not.
    EXPECT_EQ(manager->playOnceRequests.size(), std::size(cases));
}

// ---- Multi play -----------------------------------------------------------------------------

TEST_F(SoundManagerTest, AMultiPlayStartsOnlyTheFirstIdleSourceAndEmptiesItAfterTheLength) {
    AudioSource* speakers[] = {AddSpeaker(), AddSpeaker(), AddSpeaker()};
    manager->PlayMulty("Fire", 1, false, false);
    EXPECT_EQ(Playing("Fire"), std::vector<AudioSource*>{speakers[0]});
    EXPECT_FALSE(speakers[1]->clip);
    EXPECT_FALSE(speakers[2]->clip);

    Run(0.125f);
    // The first speaker is halfway through its clip, so this play takes the second one and leaves
    // the running copy at its position.
    manager->PlayMulty("Fire", 1, false, false);
    EXPECT_EQ(Playing("Fire"), (std::vector<AudioSource*>{speakers[0], speakers[1]}));
    EXPECT_FLOAT_EQ(speakers[0]->time, 0.125f);

    // With forcestop the copies that play start again.
    manager->PlayMulty("Fire", 1, true, false);
    EXPECT_EQ(Playing("Fire").size(), 3u);
    EXPECT_EQ(speakers[0]->time, 0);

    Run(0.25f);
    for (AudioSource* speaker : speakers) {
        EXPECT_FALSE(speaker->IsPlaying());
        EXPECT_FALSE(speaker->clip);
    }
    // The speakers were enough, so the manager's own object got no source. A multi play is also
    // not held by clip as a single play is.
    EXPECT_EQ(OwnSources(), 0u);
    EXPECT_EQ(Held("Fire"), nullptr);
}

// One starting state in which a multi play finds no idle source, with what should come of it.
struct BusyCase {
    int busy;         // sources below the manager, all playing
    const char* clip; // what they play
    bool added;       // whether the multi play adds a source
    bool kept;        // whether that source is still there (idle) after the clip's length
};

class MultiPlayWithoutIdleSource : public SoundManagerTest, public testing::WithParamInterface<BusyCase> {};

TEST_P(MultiPlayWithoutIdleSource, AddsASourceUnlessTooManyCopiesPlay) {
    const BusyCase c = GetParam();
    for (int i = 0; i < c.busy; ++i) {
        AudioSource* speaker = AddSpeaker();
        speaker->clip = Clip(c.clip);
        // Looping keeps the speaker busy for the whole test. It is played directly, so the manager
        // has no end pending for it.
        speaker->loop = true;
        speaker->Play();
    }
    manager->PlayMulty("Fire", 1, false, false);
    // The speakers sit on child objects and are not counted here, so this is the number of sources
    // that the play added.
    ASSERT_EQ(OwnSources(), c.added ? 1u : 0u);
    if (!c.added) return;
    AudioSource* added = manager->gameObject->GetComponent<AudioSource>();
    EXPECT_TRUE(added->IsPlaying());
    EXPECT_EQ(added->clip, Clip("Fire"));

    Run(0.25f);
    // A source that is not kept has been removed from the object, so the pointer to it is read
    // only in the other case.
    ASSERT_EQ(OwnSources(), c.kept ? 1u : 0u);
    if (c.kept) {
        EXPECT_FALSE(added->clip);
    }
}

// Five playing copies of the same clip refuse the play, while four still allow it. Five sources
// busy with another clip do not refuse it, but the added source would be a sixth and is removed
// after the clip; with four busy it stays as the fifth.
INSTANTIATE_TEST_SUITE_P(SoundManager, MultiPlayWithoutIdleSource,
                         testing::Values(BusyCase{0, "BGM", true, true}, BusyCase{4, "BGM", true, true},
                                         BusyCase{5, "BGM", true, false}, BusyCase{4, "Fire", true, true},
                                         BusyCase{5, "Fire", false, false}));

// ---- Repeats --------------------------------------------------------------------------------

TEST_F(SoundManagerTest, PlayMutlyPlaysTimesPlusOneHalfALengthApart) {
    // "Combine" lasts 0.5 s, so the starts lie 0.25 s apart: 2 repeats give three plays, 0 gives
    // one, and -1 gives none.
    const struct {
        int times;
        std::vector<double> starts;
    } cases[] = {{2, {0, 0.25, 0.5}}, {0, {0}}, {-1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        const double begin = Engine::Time::Now();
        std::set<uint64_t> seen;
        std::vector<double> starts;
        // Notes the time of each play the first time it is seen. The play id is the key because a
        // source can be used again for a later play, which its pointer would not show.
        auto look = [&] {
            for (AudioSource* source : Playing("Combine"))
                if (seen.insert(source->PlayId()).second) starts.push_back(Engine::Time::Now() - begin);
        };
        manager->PlayMutly("Combine", c.times, 1, false, false);
        // The first play starts within the call itself, so it has to be noted at 0 before a frame
        // passes.
        look();
        double lastEnd = 0;
        // Sixteen frames are 2 s. The longest case is over after 1 s, so nothing sounds on into
        // the next case.
        for (int frame = 0; frame < 16; ++frame) {
            Run(0.125f);
            look();
            // A clip seen playing now lasts until the next frame, so one frame is added: last seen
            // at 0.875 s, it ends at 1 s.
            if (!Playing("Combine").empty()) lastEnd = Engine::Time::Now() - begin + 0.125;
        }
        EXPECT_EQ(starts, c.starts);
        // The last play runs its whole length, even though it starts as the first play's hold ends.
        if (!c.starts.empty()) {
            EXPECT_DOUBLE_EQ(lastEnd, c.starts.back() + 0.5);
        }
    }
}

// ---- Names ----------------------------------------------------------------------------------

TEST_F(SoundManagerTest, AnUnknownNamePlaysAndStopsNothing) {
    const Frame::SoundArg entry = manager->GetSoundName("combine"); // names match exactly
    // Volume and pitch are an ordinary 1 even for an unknown name, so only the empty clip tells
    // that nothing was found.
    EXPECT_FALSE(entry.audioClip);
    EXPECT_EQ(entry.volume, 1);
    EXPECT_EQ(entry.pitch, 1);

    manager->PlayOnce("combine", 1, false, nullptr, false, false);
    manager->PlayMulty("combine", 1, false, false);
    manager->PlayMutly("combine", 3, 1, false, false);
    manager->StopSound("combine", true, nullptr);
    Run(1);
    EXPECT_EQ(OwnSources(), 0u);
    EXPECT_TRUE(manager->acDictionary.empty());
    // PlayOnce and StopSound record names they do not find as well, so these lists tell what was
    // asked for and not what was heard.
    EXPECT_EQ(manager->playOnceRequests.size(), 1u);
    EXPECT_EQ(manager->stopSoundRequests, std::vector<std::string>{"combine"});
}

// ---- The game's clip list -------------------------------------------------------------------

using SoundClipsTest = GameTesting::GameTest;

TEST_F(SoundClipsTest, ThePlacedManagerHoldsAClipForEverySoundTheGamePlays) {
    const auto& sound = Constant::sound;
    // The bounds are lengths in seconds, and both ends are allowed.
    const struct {
        std::string_view name;
        float shortest, longest;
    } sounds[] = {
        {sound.Sound_Fire, 0.2f, 1.5f},   {sound.Sound_Combine, 0.2f, 1.5f},
        {sound.Sound_Start, 0.2f, 1.5f},  {sound.Sound_Wow, 1, 1.5f},
        {sound.Sound_Good, 1, 1.5f},      {sound.Sound_Great, 1, 1.5f},
        {sound.Sound_Excellent, 1, 1.5f}, {sound.Sound_Unbeliveable, 1, 1.5f},
        {sound.Sound_Amazing, 1, 1.5f},   {sound.Sound_Win, 2, 3},
        {sound.Sound_Lose, 2, 3},         {sound.Sound_BGM, 60, 90},
        {sound.Sound_BGM2, 60, 90},       {sound.Sound_BGM3, 60, 90},
        {sound.Sound_BGM4, 60, 90},       {sound.Sound_BGM5, 60, 90},
    };
    SoundManager* placed = SoundClips::PlaceSoundManager(world);
    ASSERT_EQ(SoundManager::Instance(), placed);
    // Together with the lookups below, an equal count shows that the list has no entry beyond
    // these names.
    EXPECT_EQ(placed->audioClips.size(), std::size(sounds));
    for (const auto& each : sounds) {
        SCOPED_TRACE(std::string(each.name));
        const Frame::SoundArg entry = placed->GetSoundName(each.name);
        ASSERT_TRUE(entry.audioClip);
        EXPECT_GE(entry.audioClip->length, each.shortest);
        EXPECT_LE(entry.audioClip->length, each.longest);
        // A clip at volume 0 would pass the other checks and never be heard.
        EXPECT_GT(entry.volume, 0);
        EXPECT_LE(entry.volume, 1);
    }

    // The game's own calls play: a track looping as music, a praise as an effect.
    placed->PlayOnce(sound.BGMSound(3), 1, true, nullptr, false, true);
    placed->PlayOnce(sound.ComboSound(4), 1, false, nullptr, false, false);
    // Ties the numbers to the names: track 3 is "BGM3" and combo 4 is "Great". No setting is
    // changed in this test, so the plays also rely on music and sound being on in a fresh game.
    EXPECT_TRUE(placed->GetClipSource(placed->GetSoundName("BGM3").audioClip));
    EXPECT_TRUE(placed->GetClipSource(placed->GetSoundName("Great").audioClip));
}

} // namespace
