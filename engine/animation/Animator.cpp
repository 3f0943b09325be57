/*
 * Plays a controller's states on an object. Update passes the frame's time to Step, which takes at
 * most one transition, moves normalizedTime on and has Sample write the state's clip; Play enters
 * a state and samples without waiting for a step. State, parameter values and playbacks all go by
 * the controller's indices, so SetController resets them together; a state of -1 means nothing
 * plays.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// False for a culling animator while its world is not drawn.
bool Writes(const Animator& animator) {
    // An animator without an object has no world to ask, so it counts as writing; Sample itself
    // stops on the null object.
    return animator.cullingMode == AnimatorCullingMode::AlwaysAnimate || animator.gameObject == nullptr ||
           animator.gameObject->world->IsDrawn();
}

} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    controller = std::move(newController);
    values.Assign(0);
    // The playbacks belong to the old controller's clips; emptying the list first makes the resize
    // below create fresh ones.
    playbacks.clear();
    state = -1;
    normalizedTime = 0;
    if (!controller) return;
    const auto& parameters = controller->Parameters();
    values.Assign(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        values[i] = parameters[i].defaultValue;
    playbacks.resize(controller->States().size());
    if (!controller->States().empty()) state = 0;
}

void Animator::ReportUnknown(std::string_view kind, std::string_view name) const {
    const std::string key = std::string(kind) + ":" + std::string(name);
    // The key joins kind and name, such as "state:Run", so an unknown parameter called Run is
    // still reported on its own.
    if (!reported.insert(key).second) return;
    const std::string owner = gameObject != nullptr ? gameObject->name : std::string("?");
    Log::Error("animator of " + owner + " has no " + std::string(kind) + " \"" + std::string(name) + "\"");
}

void Animator::SetBool(std::string_view name, bool value) {
    const int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0) return ReportUnknown("parameter", name);
    values[static_cast<size_t>(index)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0) {
        ReportUnknown("parameter", name);
        return false;
    }
    return values[static_cast<size_t>(index)] != 0;
}

void Animator::Play(std::string_view stateName) {
    const int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) return ReportUnknown("state", stateName);
    Enter(index);
    Sample();
}

void Animator::Enter(int newState) {
    state = newState;
    normalizedTime = 0;
}

const AnimatorState* Animator::Current() const {
    return state >= 0 ? &controller->States()[state] : nullptr;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    const AnimatorState* current = Current();
    if (current == nullptr) return {};
    // The name is a view into the controller's state and lasts only as long as that string.
    return {current->name, normalizedTime, current->speed, current->length, current->loop};
}

float Animator::GetClipLength(std::string_view clipName) const {
    const AnimatorState* found = controller ? controller->FindClip(clipName) : nullptr;
    return found ? found->length : 0.0f;
}

bool Animator::IsFinished() const {
    const AnimatorState* current = Current();
    return current != nullptr && !current->loop && normalizedTime >= 1;
}

// For a transition that can leave the current state.
bool Animator::Applies(const AnimatorController::Link& link) const {
    if (link.parameter >= 0 && (values[static_cast<size_t>(link.parameter)] != 0) != link.value) return false;
    // A looping state's time counts on past 1, so an atEnd link applies to it from the end of its
    // first pass on.
    return !link.atEnd || normalizedTime >= 1;
}

void Animator::Step(float seconds) {
    const AnimatorState* current = Current();
    if (current == nullptr) return;
    // Transitions are tested before time moves, so a state that reaches its end in this step is
    // left by an atEnd link in the next step at the earliest. A state entered here gets this
    // step's whole time.
    for (const auto& link : controller->LinksLeaving(state)) {
        if (!Applies(link)) continue;
        Enter(link.to);
        current = Current();
        break;
    }
    // A clip of no length counts as played through at once, which also avoids dividing by 0.
    if (current->length <= 0) {
        normalizedTime = 1;
    } else {
        normalizedTime += seconds * current->speed / current->length;
        if (!current->loop && normalizedTime > 1) normalizedTime = 1;
        // A negative speed runs back to the start and stays there.
        if (normalizedTime < 0) normalizedTime = 0;
    }
    if (Writes(*this)) Sample();
}

void Animator::Sample() {
    const AnimatorState* current = Current();
    if (current == nullptr || !current->motion || gameObject == nullptr || !Writes(*this)) return;
    float time = normalizedTime * current->length;
    // A looping state starts its clip again on every pass; at a whole pass it shows the start.
    if (current->loop && current->length > 0) time = Wrap(time, current->length);
    // The shared controller may have gained states since SetController; growing the list keeps the
    // playbacks already filled.
    if (playbacks.size() < controller->States().size()) playbacks.resize(controller->States().size());
    current->motion->Sample(*gameObject, std::clamp(time, 0.0f, current->length),
                            playbacks[static_cast<size_t>(state)]);
}

float Animator::Wrap(float time, float length) {
    // time - n × length with a whole n below 2^29 is exact in double (a float's 24 bits times
    // n's 29), and so is its difference from time when that lies in [0, length): it is then
    // fmod's own exact result. A wrong n gives a difference outside that range.
    constexpr double kMostPasses = 536870912.0; // 2^29
    const double x = time;
    const double y = length;
    if (!(x >= 0) || !(x < kMostPasses * y)) return std::fmod(time, length); // 2^29 × y is exact
    double passes = wrapPasses;
    double rest = x - passes * y;
    if (rest < 0 || rest >= y) {
        // The division rounds and can land one pass off, hence the single correction either way.
        // With length 2, time 4.5 and 1 remembered pass, rest is 2.5, too long; 4.5 / 2 then gives
        // 2 passes and a rest of 0.5.
        passes = static_cast<double>(static_cast<int64_t>(x / y));
        rest = x - passes * y;
        if (rest < 0) rest = x - --passes * y;
        else if (rest >= y) rest = x - ++passes * y;
        if (rest < 0 || rest >= y) return std::fmod(time, length);
    }
    wrapPasses = passes;
    return static_cast<float>(rest);
}

void Animator::Update() {
    if (cullingMode == AnimatorCullingMode::CullCompletely && !gameObject->world->IsDrawn())
        return gameObject->world->SleepUntilDrawn(this);
    Step(Time::DeltaTime());
}

} // namespace Engine
