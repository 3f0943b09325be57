#pragma once
// Plays music and sound effects by name, on reusable audio sources of its own scene object.
//
// The clip list is authored content: the scene places a sound manager carrying it, and
// Instance() adopts that one. A manager made from nothing has one empty entry and plays nothing.
//
// Two ways to play a clip:
//   single play (PlayOnce)  the clip is held on one source until it ends by itself or is stopped;
//                           playing a held clip again restarts that source, and the hold still
//                           ends when the first play's length has passed;
//   multi play (PlayMulty)  copies overlap, each on an idle source (one with no clip), which is
//                           emptied again after the clip's length.
// Plays by name start only while the player's music setting (for music) or sound setting (for
// effects) is on; turning a setting off stops nothing that already plays.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/schedule/Routine.h"
#include "frame/SingletonMono.h"

namespace Frame {

// Called when a single play of a clip ends by itself (never when it is stopped).
using SoundCompletedCallBack = std::function<void()>;
using ClipPtr = std::shared_ptr<Engine::AudioClip>;

// One entry of the clip list; the clip's name is the name the game plays it by.
struct SoundArg {
    ClipPtr audioClip;
    float volume = 1; // 0 … 1
    float pitch = 1;
};

class SoundManager : public SingletonMono<SoundManager> {
public:
    // Seconds of a fade in or out.
    static constexpr float kFadeSeconds = 0.8f;
    // A multi play adds no source once more copies than this are playing.
    static constexpr int kMaxCopies = 4;
    // A multi play that finds no idle source among this many keeps no extra source.
    static constexpr int kSourcesKept = 5;

    // ---- By name: the entry's own volume and pitch; `_volume` is not used.
    void PlayOnce(std::string_view name, float _volume, bool loop, SoundCompletedCallBack callBack, bool fade,
                  bool music);
    void StopSound(std::string_view name, bool fading, ClipPtr acc);
    void PlayMulty(std::string_view name, float _volume, bool forcestop, bool music);
    // Plays the clip `times` + 1 times, half its length apart (nothing for a negative count).
    void PlayMutly(std::string_view name, int times, float _volume, bool forcestop, bool music);

    // ---- By clip; a missing clip does nothing.
    void PlayOnce(const ClipPtr& ac, float volume, float _pitch, bool loop, SoundCompletedCallBack callBack,
                  bool fade);
    void PlayMulty(const ClipPtr& ac, float volum, float _pitch, bool forcestop, bool music);
    // Stops a clip at once, or fades it out and then starts `acc` looping with a fade-in.
    void StopClip(const ClipPtr& ac, bool fading, ClipPtr acc);
    // The source holding the clip for a single play, if any.
    Engine::AudioSource* GetClipSource(const ClipPtr& audioClip) const;
    // The first entry whose clip has this name; an entry with no clip when none has.
    SoundArg GetSoundName(std::string_view name) const;
    // Stop / start every source of stopSources.
    void stopAuid();
    void playAuid();

    void Awake() override;
    void OnDestroy() override;

    // The clip list.
    std::vector<SoundArg> audioClips{SoundArg{}};
    // Sources that stopAuid() and playAuid() stop and start together.
    std::vector<Engine::Handle<Engine::AudioSource>> stopSources;

    // Idle sources for single plays, first in first out.
    std::deque<Engine::Handle<Engine::AudioSource>> asList;
    // The source each held clip plays on.
    std::map<ClipPtr, Engine::Handle<Engine::AudioSource>> acDictionary;
    // Callbacks waiting for the natural end of a clip's single play, in the order given.
    std::map<ClipPtr, std::vector<SoundCompletedCallBack>> callBackDictionary;

    // What the game asked for by name, oldest first, whether or not anything played (tests and
    // the scenario runner read these).
    struct PlayOnceRequest {
        std::string name;
        float volume;
        bool loop;
        bool hasCallBack;
        bool fade;
        bool music;
    };
    std::vector<PlayOnceRequest> playOnceRequests;
    std::vector<std::string> stopSoundRequests;

private:
    // The routine waiting for the end of a held, non-looping clip, and when that end is due.
    struct PendingEnd {
        Engine::RoutineId routine;
        double dueTime;
    };

    static bool SettingOn(bool music);
    // Every source on this object and its children, in the engine's order.
    std::vector<Engine::AudioSource*> Sources() const;
    Engine::AudioSource* AddSource();
    Engine::AudioSource* TakeIdleSource();
    bool EndIsDue(const ClipPtr& ac) const;
    // Ends a clip's play; a natural end (not forced) calls its callbacks.
    void Release(const ClipPtr& ac, bool forced);
    Engine::RoutineFunction PlayMultTimes(SoundArg entry, int times);

    std::map<ClipPtr, PendingEnd> waitRoutines;
};

} // namespace Frame
