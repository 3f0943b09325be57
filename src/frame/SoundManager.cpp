/*
 * Plays, repeats, fades and stops clips on audio sources attached to its own object. A single play
 * holds one source per clip in acDictionary, with its pending end in waitRoutines and its
 * callbacks in callBackDictionary; Release undoes all three and returns the source to asList.
 * Multi plays keep no such record: they are found by walking the sources, and a source without a
 * clip counts as idle. The calls by name look up an entry and pass its clip, volume and pitch to
 * the calls by clip.
 */
#include "frame/SoundManager.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "frame/GameData.h"

namespace Frame {

using Engine::AudioSource;

namespace {

// Volume through a handle, only while the source still plays `clip`: a fade that outlives its
// play leaves the source's next clip alone.
std::function<void(float)> VolumeSetter(Engine::Handle<AudioSource> source, ClipPtr clip) {
    return [source, clip](float volume) {
        if (source && source->clip == clip) source->volume = volume;
    };
}

// Volume, pitch and the loop flag stay as the earlier play set them.
void Restart(AudioSource& source) {
    source.time = 0;
    source.Play();
}

} // namespace

// ---- By name --------------------------------------------------------------------------------

void SoundManager::PlayOnce(std::string_view name, float _volume, bool loop, SoundCompletedCallBack callBack,
                            bool fade, bool music) {
    // Recorded before the setting is checked, so requests made while sound or music is off are
    // listed too.
    playOnceRequests.push_back({std::string(name), _volume, loop, static_cast<bool>(callBack), fade, music});
    if (!SettingOn(music)) return;
    const SoundArg entry = GetSoundName(name);
    // The entry's own volume is played; `_volume` goes only into the request record. An unknown
    // name gives an entry without a clip, and the call then does nothing.
    PlayOnce(entry.audioClip, entry.volume, entry.pitch, loop, std::move(callBack), fade);
}

void SoundManager::StopSound(std::string_view name, bool fading, ClipPtr acc) {
    stopSoundRequests.emplace_back(name);
    // An unknown name gives a null clip, on which StopClip returns at once, so `acc` is not
    // started either.
    StopClip(GetSoundName(name).audioClip, fading, std::move(acc));
}

void SoundManager::PlayMulty(std::string_view name, float, bool forcestop, bool music) {
    const SoundArg entry = GetSoundName(name);
    PlayMulty(entry.audioClip, entry.volume, entry.pitch, forcestop, music);
}

void SoundManager::PlayMutly(std::string_view name, int times, float, bool, bool music) {
    if (!SettingOn(music)) return;
    SoundArg entry = GetSoundName(name);
    if (!entry.audioClip || times < 0) return;
    StartCoroutine(PlayMultTimes(std::move(entry), times));
}

// Each step starts the clip, counts down and waits half its length. The count runs through zero:
// times = 2 starts the clip at 2, 1 and 0, three times in all. Starts go through PlayOnce, so one
// that meets the clip still held restarts it rather than overlapping it.
Engine::RoutineFunction SoundManager::PlayMultTimes(SoundArg entry, int times) {
    return [this, entry = std::move(entry), times]() mutable {
        if (times < 0) return Engine::Wait::Done();
        PlayOnce(entry.audioClip, entry.volume, entry.pitch, false, nullptr, false);
        --times;
        return Engine::Wait::Seconds(entry.audioClip->length / 2);
    };
}

// ---- Single play ------------------------------------------------------------------------------

void SoundManager::PlayOnce(const ClipPtr& ac, float volume, float _pitch, bool loop,
                            SoundCompletedCallBack callBack, bool fade) {
    if (!ac) return;
    if (auto held = acDictionary.find(ac); held != acDictionary.end()) {
        // A replay restarts the held source. Only when the first play's end falls in this very
        // frame is the hold ended first, so the replay is not cut off by it a moment later.
        if (!EndIsDue(ac) && held->second) {
            Restart(*held->second);
            return;
        }
        // Also reached when the held source no longer exists. Not forced, so the first play's
        // callbacks run before the new play begins.
        Release(ac, false);
    }

    AudioSource* source = TakeIdleSource();
    Engine::Tween::Kill(source); // a fade-in of its last play
    source->clip = ac;
    source->time = 0;
    source->pitch = _pitch;
    if (fade) {
        source->volume = 0;
        // The source is the tween's target, which is what lets Kill above find a leftover fade
        // when the source is used again.
        Engine::Tween::To([] { return 0.0f; }, VolumeSetter(source, ac), volume, kFadeSeconds)
            .SetTarget(source);
    } else {
        source->volume = volume;
    }
    source->Play();
    source->loop = loop;
    acDictionary[ac] = source;
    if (loop) return; // ends only when stopped

    auto end = Engine::Sequence().WaitSeconds(ac->length).Do([this, ac] {
        // Erased first, so that Release finds no pending entry and does not stop the very routine
        // it is called from.
        waitRoutines.erase(ac);
        Release(ac, false);
    });
    const Engine::RoutineId wait = StartCoroutine(end.Build());
    waitRoutines[ac] = {wait, Engine::Time::Now() + ac->length};
    // Stored only for a play that has an end; a looping one has already returned above.
    if (callBack) callBackDictionary[ac].push_back(std::move(callBack));
}

// For a clip of 2 seconds started at 10 the due time is 12: false at 11.9, true at 12 even if the
// waiting routine has not run yet in that frame. A looping clip has no entry and is never due.
bool SoundManager::EndIsDue(const ClipPtr& ac) const {
    auto pending = waitRoutines.find(ac);
    return pending != waitRoutines.end() && Engine::Time::Now() >= pending->second.dueTime;
}

AudioSource* SoundManager::TakeIdleSource() {
    // Entries whose source has been destroyed are dropped on the way; a new source is added only
    // once the list is used up.
    while (!asList.empty()) {
        Engine::Handle<AudioSource> next = asList.front();
        asList.pop_front();
        if (next) return next.Get();
    }
    return AddSource();
}

AudioSource* SoundManager::AddSource() {
    auto* source = gameObject->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
}

// Ends whatever plays the clip. `forced` marks a stop as opposed to a natural end, and the
// callbacks are then discarded without being called.
void SoundManager::Release(const ClipPtr& ac, bool forced) {
    if (!ac) return;
    auto held = acDictionary.find(ac);
    if (held == acDictionary.end()) {
        // Copies of a multi play.
        for (AudioSource* source : Sources())
            if (source->clip == ac && source->IsPlaying()) {
                source->Stop();
                // An empty clip is what marks the source as idle for PlayMulty.
                source->clip.reset();
            }
        return;
    }
    if (auto pending = waitRoutines.find(ac); pending != waitRoutines.end()) {
        // The pending end must go with the hold, or it would later cut off a new play of the same
        // clip.
        StopCoroutine(pending->second.routine);
        waitRoutines.erase(pending);
    }
    if (AudioSource* source = held->second.Get()) {
        source->Stop();
        source->loop = false;
        // Because the clip stays set, PlayMulty does not take this source for an idle one.
        asList.push_back(source); // keeps its clip
    }
    // Erased before the callbacks run, so a callback that plays the clip again gets a fresh play
    // instead of meeting the old hold.
    acDictionary.erase(held);

    // Taken out first: a callback may play the clip again with callbacks of its own.
    auto waiting = callBackDictionary.extract(ac);
    if (forced || waiting.empty()) return;
    for (const SoundCompletedCallBack& call : waiting.mapped())
        if (call) call();
}

// ---- Stop -------------------------------------------------------------------------------------

void SoundManager::StopClip(const ClipPtr& ac, bool fading, ClipPtr acc) {
    if (!ac) return;
    // Without fading the clip ends at once and `acc` is not used.
    if (!fading) {
        Release(ac, true);
        return;
    }
    // The source held by a single play comes first, then the first one found carrying the clip.
    // With neither, the fade changes no volume but its completion still runs, so `acc` starts all
    // the same.
    AudioSource* source = GetClipSource(ac);
    if (source == nullptr)
        for (AudioSource* each : Sources())
            if (each->clip == ac) {
                source = each;
                break;
            }
    // The target is the manager, not the source, so the Kill in PlayOnce does not match this fade
    // and the follow-up is kept.
    Engine::Tween::To([] { return 1.0f; }, VolumeSetter(source, ac), 0.0f, kFadeSeconds)
        .SetTarget(this)
        .OnComplete([this, ac, acc] {
            Release(ac, true);
            // The follow-up clip loops and fades in to full volume; a null `acc` starts nothing.
            PlayOnce(acc, 1, 1, true, nullptr, true);
        });
}

AudioSource* SoundManager::GetClipSource(const ClipPtr& audioClip) const {
    auto held = acDictionary.find(audioClip);
    return held == acDictionary.end() ? nullptr : held->second.Get();
}

// ---- Multi play -------------------------------------------------------------------------------

void SoundManager::PlayMulty(const ClipPtr& ac, float volum, float _pitch, bool forcestop, bool music) {
    if (!SettingOn(music) || !ac) return;
    auto start = [&](AudioSource& source) {
        source.clip = ac;
        source.volume = volum;
        source.pitch = _pitch;
        source.Play();
    };

    // Only the first idle source met takes the clip; the one chosen is always emptied again after
    // the clip's length, even when more copies than allowed turn out to be playing.
    int walked = 0;
    // Counts sources now playing the clip, including one just started by this call. With
    // `forcestop` they are restarted instead and the count stays 0, so the copy limit does not
    // apply.
    int copies = 0;
    AudioSource* chosen = nullptr;
    for (AudioSource* source : Sources()) {
        ++walked;
        if (chosen == nullptr && !source->clip) {
            start(*source);
            chosen = source;
        }
        if (source->clip != ac || !source->IsPlaying()) continue;
        if (forcestop)
            Restart(*source);
        else
            ++copies;
    }

    if (chosen == nullptr) {
        if (copies > kMaxCopies) return;
        chosen = AddSource();
        start(*chosen);
        // `walked` counts the sources before this addition. Once kSourcesKept of them exist, a
        // further one is temporary and is destroyed after the clip's length; below that it stays
        // for later plays.
        if (walked >= kSourcesKept) {
            gameObject->world->Destroy(chosen, ac->length);
            return;
        }
    }
    // Idle again after the clip's length, unless another clip has taken the source meanwhile.
    Engine::Handle<AudioSource> used = chosen;
    StartCoroutine(Engine::Sequence()
                       .WaitSeconds(ac->length)
                       .Do([used, ac] {
                           // The handle covers a source destroyed during the wait, the clip test
                           // one that has since been given something else.
                           if (!used || used->clip != ac) return;
                           used->Stop();
                           used->clip.reset();
                       })
                       .Build());
}

// ---- Look-ups and the rest ------------------------------------------------------------------

SoundArg SoundManager::GetSoundName(std::string_view name) const {
    // The first entry with that name wins, and entries without a clip are skipped.
    for (const SoundArg& entry : audioClips)
        if (entry.audioClip && entry.audioClip->name == name) return entry;
    return {};
}

void SoundManager::stopAuid() {
    for (const auto& source : stopSources)
        if (source) source->Stop();
}

// Counterpart of stopAuid(): starts the sources in the same list again, whether or not they were
// playing before.
void SoundManager::playAuid() {
    for (const auto& source : stopSources)
        if (source) source->Play();
}

// Read afresh on each call, so a changed setting affects the next play but not sounds already
// running.
bool SoundManager::SettingOn(bool music) {
    const Player& player = GameData::Instance()->JsonData.PlayerData;
    return music ? player.music : player.sound;
}

// Includes sources on child objects, whereas Awake collects only those on the object itself.
std::vector<AudioSource*> SoundManager::Sources() const {
    return gameObject->GetComponentsInChildren<AudioSource>();
}

void SoundManager::Awake() {
    // Sources that come with a clip are left out, so PlayOnce does not take them over.
    for (AudioSource* source : gameObject->GetComponents<AudioSource>())
        if (!source->clip) asList.push_back(source);
}

// Drops the records without calling the waiting callbacks.
void SoundManager::OnDestroy() {
    asList.clear();
    acDictionary.clear();
    callBackDictionary.clear();
    waitRoutines.clear();
}

} // namespace Frame
