#pragma once
// The definition of an animation state machine: its states with their clips, its boolean
// parameters and the transitions between states. One controller is shared by every animator
// that plays it (a template's and all its clones'); each animator keeps its own current state
// and parameter values.
//
// A state plays a clip: either only a name and a length (a state that shows nothing), or a
// clip with curves, whose length the state then takes, so that every wait that reads the
// state's length lasts as long as what is shown.
//
//   auto ball = std::make_shared<AnimatorController>();
//   ball->AddState({"Idle", 1.0f}).AddState({"Move", 0.5f}).AddState({"Stop", 0.4f, 1, false});
//   ball->AddParameter("Idle").AddParameter("Move").AddParameter("Stop");
//   ball->AddTransition({"", "Move", "Move"}); // from any state to "Move" while "Move" is true
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

struct AnimatorState {
    AnimatorState(std::string name, float length = 1, float speed = 1, bool loop = true,
                  std::string clip = {})
        : name(std::move(name)), length(length), speed(speed), loop(loop), clip(std::move(clip)) {}
    AnimatorState(std::string name, std::shared_ptr<const AnimationClip> motion, float speed = 1,
                  bool loop = true)
        : name(std::move(name)), length(motion ? motion->Length() : 0), speed(speed), loop(loop),
          clip(motion ? motion->Name() : std::string()), motion(std::move(motion)) {}

    std::string name;
    float length = 1; // seconds of its clip at speed 1
    float speed = 1;
    bool loop = true;
    std::string clip;                            // the clip's name; the state's own name when empty
    std::shared_ptr<const AnimationClip> motion; // the curves; none for a state that shows nothing

    const std::string& ClipName() const { return clip.empty() ? name : clip; }
};

struct AnimatorTransition {
    AnimatorTransition(std::string from, std::string to, std::string parameter = {}, bool value = true,
                       bool atEnd = false)
        : from(std::move(from)), to(std::move(to)), parameter(std::move(parameter)), value(value),
          atEnd(atEnd) {}

    std::string from; // empty: from any state
    std::string to;
    std::string parameter; // empty: no condition on parameters
    bool value = true;     // the parameter's value that takes the transition
    bool atEnd = false;    // only once the current state's clip has played to its end
};

class AnimatorController {
public:
    // The first state added is the one an animator starts in.
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddParameter(std::string name, bool defaultValue = false);
    // Names states and a parameter added before; an unknown name is logged and the transition
    // left out.
    AnimatorController& AddTransition(const AnimatorTransition& transition);

    struct Parameter {
        std::string name;
        bool defaultValue;
    };
    // A transition by indices: from -1 is any state, parameter -1 none.
    struct Link {
        int from;
        int to;
        int parameter;
        bool value;
        bool atEnd;
    };

    const std::vector<AnimatorState>& States() const { return states; }
    const std::vector<Parameter>& Parameters() const { return parameters; }
    const std::vector<Link>& Links() const { return links; }
    // The transitions that can leave `state` (from it or from any state, to another), in the
    // order added: an animator's step looks at these only.
    const std::vector<Link>& LinksLeaving(int state) const { return leaving[static_cast<size_t>(state)]; }
    // Index, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // The first state whose clip has this name, or null.
    const AnimatorState* FindClip(std::string_view clipName) const;

private:
    std::vector<AnimatorState> states;
    std::vector<Parameter> parameters;
    std::vector<Link> links; // in the order added: the first that applies is taken
    std::vector<std::vector<Link>> leaving; // by state
};

} // namespace Engine
