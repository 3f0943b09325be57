#pragma once
// An animation state machine on a scene object: plays the states of its controller, switches
// between them by its boolean parameters, and tells which state plays and how far it is.
//
// In its frame step (scaled game time) it first takes the first transition that applies to the
// current state (a transition never leads into the state already playing; switching starts the
// new state from its beginning), then moves the current state on by the frame time × the
// state's speed, and writes the state's clip at the time reached into the object and its
// children: a looping state wraps round its clip, one that does not loop holds the last key.
// Play switches at once and writes the clip's start. A host draws what the clips wrote.
//
// An animator that only moves what is seen may cull: while nothing draws its world (a headless
// run), it plays its states on as ever (times, transitions, IsFinished) but writes nothing.
//
// Unknown state or parameter names are logged as errors once per name and animator, and the
// call does nothing (GetBool gives false).
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/FirstInPlace.h"
#include "engine/scene/Component.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string_view name;
    // Clip lengths played so far: 0 ... 1 through the first pass; a looping state goes on
    // counting (its whole part is the passes completed); a state that does not loop stops at 1.
    float normalizedTime = 0;
    float speed = 1;
    float length = 0; // seconds of the clip at speed 1
    bool loop = true;

    bool IsName(std::string_view other) const { return name == other; }
};

enum class AnimatorCullingMode {
    AlwaysAnimate,        // writes its clips in every step
    CullUpdateTransforms, // writes nothing while its world is not drawn (World::IsDrawn)
    CullCompletely,       // stands still while its world is not drawn: neither steps nor writes
};

class Animator : public Behaviour<Animator> {
public:
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        SetController(std::move(controller));
    }

    // Starts over in the controller's first state, with the parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Switches to the state now, from its beginning.
    void Play(std::string_view stateName);

    AnimatorStateInfo GetCurrentStateInfo() const;
    // Seconds of the clip at speed 1; 0 when no state plays a clip of that name.
    float GetClipLength(std::string_view clipName) const;
    // The current state does not loop and has played to its end.
    bool IsFinished() const;

    // One step of `seconds` game time; the frame step takes the frame's time.
    void Step(float seconds);
    void Update() override;

private:
    const AnimatorState* Current() const;
    void Enter(int state);
    bool Applies(const AnimatorController::Link& link) const;
    void ReportUnknown(std::string_view kind, std::string_view name) const;
    // Writes the current state's clip at the current time.
    void Sample();
    // The current time within a looping state's clip: std::fmod(time, length), exactly.
    float Wrap(float time, float length);

    std::shared_ptr<const AnimatorController> controller;
    // What the frame step reads, together: one value per parameter of the controller, the
    // first few inside the animator.
    FirstInPlace<char, 8> values;
    int state = -1;
    float normalizedTime = 0;
    // What each state's clip keeps between samples (its objects below this one, its curves'
    // key segments), and the passes of the last wrapped time, tried first by Wrap().
    std::vector<ClipPlayback> playbacks;
    double wrapPasses = 0;
    mutable std::set<std::string, std::less<>> reported;
};

} // namespace Engine
