/*
 * Runs delayed calls, then routines and tasks, once per Step(). Tasks are entries without an owner
 * in the same list as routines. Stopping or cancelling only marks an entry, and Step() erases
 * marked ones after each of its loops, so callbacks may stop or add work while a loop is running.
 * Resume() runs one slice of a routine and Arm() records when the next is due.
 */
#include "engine/schedule/Scheduler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void Scheduler::Invoke(Component* owner, std::string name, double dueTime, float repeatRate,
                       std::function<void()> call) {
    calls.push_back({Handle<Component>(owner), std::move(name), dueTime, repeatRate, std::move(call)});
}

void Scheduler::CancelInvoke(const Component* owner, const std::string* name) {
    for (DelayedCall& call : calls)
        if (call.owner.Get() == owner && (name == nullptr || call.name == *name)) call.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
    // A call that runs once is marked cancelled before it is made, so from inside itself it no
    // longer counts.
    return std::any_of(calls.begin(), calls.end(), [&](const DelayedCall& call) {
        return !call.cancelled && call.owner.Get() == owner && call.name == name;
    });
}

RoutineId Scheduler::StartRoutine(Component* owner, RoutineFunction routine, const TimeState& time) {
    auto entry = std::make_unique<RunningRoutine>();
    entry->id = ++nextRoutineId;
    entry->owner = Handle<Component>(owner);
    entry->ownerless = false;
    entry->routine = std::move(routine);
    // The reference is to the heap object, which stays put if the first step starts more routines
    // and the list grows.
    RunningRoutine& running = *entry;
    routines.push_back(std::move(entry));
    // The entry is already listed, so StopRoutinesOf() finds it even from inside this first step.
    Resume(running, time);
    return running.id;
}

void Scheduler::StopRoutine(RoutineId id) {
    // Tasks draw ids from the same counter but are passed over here, since ending one must go
    // through its onFinished.
    for (auto& routine : routines)
        if (routine->id == id && !routine->ownerless) routine->finished = true;
}

void Scheduler::StopRoutinesOf(const Component* owner) {
    for (auto& routine : routines)
        if (!routine->ownerless && routine->owner.Get() == owner) routine->finished = true;
}

bool Scheduler::IsRoutineRunning(RoutineId id) const {
    return std::any_of(routines.begin(), routines.end(),
                       [&](const auto& routine) { return routine->id == id && !routine->finished; });
}

void Scheduler::RunTask(std::string id, RoutineFunction routine, std::function<void(bool)> onFinished,
                        const TimeState& time) {
    auto entry = std::make_unique<RunningRoutine>();
    entry->id = ++nextRoutineId;
    entry->ownerless = true;
    entry->taskId = std::move(id);
    entry->routine = std::move(routine);
    entry->onFinished = std::move(onFinished);
    Arm(*entry, Wait::NextFrame(), time);
    routines.push_back(std::move(entry));
}

void Scheduler::StopTask(const std::string& id) {
    for (size_t i = 0; i < routines.size(); ++i) {
        RunningRoutine& routine = *routines[i];
        if (!routine.ownerless || routine.finished || routine.taskId != id) continue;
        // Marked before the callback runs, so a StopTask() on the same id from inside it does not
        // report this task twice.
        routine.finished = true;
        if (auto done = routine.onFinished) done(true);
    }
}

bool Scheduler::IsTaskRunning(const std::string& id) const {
    return std::any_of(routines.begin(), routines.end(), [&](const auto& routine) {
        return routine->ownerless && !routine->finished && routine->taskId == id;
    });
}

void Scheduler::Step(const TimeState& time) {
    // Calls and routines added while stepping wait for the next frame.
    const size_t callCount = calls.size();
    for (size_t i = 0; i < callCount; ++i) {
        if (calls[i].cancelled) continue;
        Component* owner = calls[i].owner.Get();
        // Only destruction drops a delayed call. Unlike a routine, it still runs while its owner's
        // object is inactive.
        if (owner == nullptr || owner->IsDestroyRequested()) {
            calls[i].cancelled = true;
            continue;
        }
        if (calls[i].dueTime > time.time) continue;
        if (calls[i].repeatRate > 0)
            calls[i].dueTime += calls[i].repeatRate;
        else
            calls[i].cancelled = true;
        auto call = calls[i].call; // the call may add to the list
        call();
    }
    std::erase_if(calls, [](const DelayedCall& call) { return call.cancelled; });

    // This count includes routines started by the delayed calls above, but IsDue() holds those
    // back until a later frame.
    const size_t routineCount = routines.size();
    for (size_t i = 0; i < routineCount; ++i) {
        RunningRoutine& routine = *routines[i];
        if (routine.finished) continue;
        if (OwnerGone(routine)) {
            routine.finished = true;
            continue;
        }
        if (IsDue(routine, time)) Resume(routine, time);
    }
    std::erase_if(routines, [](const auto& routine) { return routine->finished; });
}

void Scheduler::Clear() {
    // Entries are dropped without calling any onFinished.
    calls.clear();
    routines.clear();
}

void Scheduler::Resume(RunningRoutine& routine, const TimeState& time) {
    Wait wait = routine.routine();
    // The returned wait is ignored, and a task has already had its onFinished(true) from
    // StopTask().
    if (routine.finished) return; // stopped from inside its own step
    if (wait.kind == Wait::Kind::Done) {
        routine.finished = true;
        if (auto done = routine.onFinished) done(false);
        return;
    }
    Arm(routine, wait, time);
}

void Scheduler::Arm(RunningRoutine& routine, Wait wait, const TimeState& time) {
    routine.wait = wait;
    routine.waitFromFrame = time.frameCount;
    // Counted from this resume, so a late frame pushes later waits back: 0.5 seconds armed at 2.0
    // falls due at 2.5, and if the frame comes at 2.6, the next wait starts from 2.6.
    if (wait.kind == Wait::Kind::Seconds) routine.resumeTime = time.time + wait.seconds;
    if (wait.kind == Wait::Kind::RealtimeSeconds) routine.resumeTime = time.unscaledTime + wait.seconds;
}

bool Scheduler::IsDue(const RunningRoutine& routine, const TimeState& time) const {
    // Every wait lasts at least until the next frame.
    if (time.frameCount <= routine.waitFromFrame) return false;
    switch (routine.wait.kind) {
    case Wait::Kind::Seconds:
        return time.time >= routine.resumeTime;
    case Wait::Kind::RealtimeSeconds:
        return time.unscaledTime >= routine.resumeTime;
    // Only NextFrame gets here, because Resume() never arms a Done wait, and the frame test above
    // has already settled it.
    default:
        return true;
    }
}

bool Scheduler::OwnerGone(const RunningRoutine& routine) const {
    if (routine.ownerless) return false;
    Component* owner = routine.owner.Get();
    // An inactive object ends its routines for good at the next Step(); activating it again does
    // not bring them back.
    return owner == nullptr || owner->IsDestroyRequested() || !owner->gameObject->ActiveInHierarchy();
}

} // namespace Engine
