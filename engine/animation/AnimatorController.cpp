/*
 * Builds a state machine's tables from names. Transitions are resolved once into links by index,
 * and each state has its own list of the links that can leave it, so a step needs no name lookups.
 * States and parameters must be added before a transition that names them; a rejected entry is
 * logged and the chain of calls goes on.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

namespace Engine {

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    if (FindState(state.name) >= 0)
        Log::Error("animation state \"" + state.name + "\" is defined twice");
    else {
        states.push_back(std::move(state));
        // Only transitions from any state can leave it yet: none leads to it.
        std::vector<Link>& fromHere = leaving.emplace_back();
        // An earlier transition from any state to "Move" is thus copied for a "Stop" added now.
        for (const Link& link : links)
            if (link.from < 0) fromHere.push_back(link);
    }
    return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string name, bool defaultValue) {
    if (FindParameter(name) >= 0)
        Log::Error("animation parameter \"" + name + "\" is defined twice");
    else
        parameters.push_back({std::move(name), defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(const AnimatorTransition& transition) {
    const int from = transition.from.empty() ? -1 : FindState(transition.from);
    const int to = FindState(transition.to);
    const int parameter = transition.parameter.empty() ? -1 : FindParameter(transition.parameter);
    // An index of -1 stands both for an empty name, which is allowed, and for one not found; the
    // name tells them apart.
    if ((from < 0 && !transition.from.empty()) || to < 0 ||
        (parameter < 0 && !transition.parameter.empty())) {
        Log::Error("animation transition " + transition.from + " -> " + transition.to + " (" +
                   transition.parameter + ") names an unknown state or parameter");
        return *this;
    }
    const Link link{from, to, parameter, transition.value, transition.atEnd};
    links.push_back(link);
    // With three states, a link from any state to state 2 goes into lists 0 and 1; in its target's
    // own list it would restart that state on every step it applies.
    for (size_t state = 0; state < states.size(); ++state)
        if ((from < 0 || static_cast<size_t>(from) == state) && static_cast<size_t>(to) != state)
            leaving[state].push_back(link);
    return *this;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the states list, so a later AddState can invalidate it.
const AnimatorState* AnimatorController::FindClip(std::string_view clipName) const {
    for (const AnimatorState& state : states)
        if (state.ClipName() == clipName) return &state;
    return nullptr;
}

} // namespace Engine
