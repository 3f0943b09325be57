#pragma once
// Delayed calls, timed routines and named tasks of one world.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/schedule/Routine.h"

namespace Engine {

class Component;
struct TimeState;

class Scheduler {
public:
    // Delayed calls of a component's method by name; repeatRate 0 means once.
    void Invoke(Component* owner, std::string name, double dueTime, float repeatRate,
                std::function<void()> call);
    void CancelInvoke(const Component* owner, const std::string* name); // null name: all of them
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Timed routines owned by a component; the first step runs at once.
    RoutineId StartRoutine(Component* owner, RoutineFunction routine, const TimeState& time);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component* owner);
    bool IsRoutineRunning(RoutineId id) const;

    // Named tasks: the routine starts on the next frame, and onFinished(stopped) reports its
    // end. Several tasks may run under one id; StopTask stops every one of them.
    void RunTask(std::string id, RoutineFunction routine, std::function<void(bool stopped)> onFinished,
                 const TimeState& time);
    void StopTask(const std::string& id);
    bool IsTaskRunning(const std::string& id) const;

    // Runs everything that is due in this frame.
    void Step(const TimeState& time);

    void Clear();

private:
    struct DelayedCall {
        Handle<Component> owner;
        std::string name;
        double dueTime;
        float repeatRate;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct RunningRoutine {
        RoutineId id;
        Handle<Component> owner;
        bool ownerless; // tasks have no owner
        std::string taskId;
        RoutineFunction routine;
        std::function<void(bool)> onFinished;
        Wait wait;
        int waitFromFrame; // a frame wait resumes on a later frame than this
        double resumeTime; // scaled or unscaled, by the wait's kind
        bool finished = false;
    };

    void Resume(RunningRoutine& routine, const TimeState& time);
    void Arm(RunningRoutine& routine, Wait wait, const TimeState& time);
    bool IsDue(const RunningRoutine& routine, const TimeState& time) const;
    bool OwnerGone(const RunningRoutine& routine) const;

    std::vector<DelayedCall> calls;
    std::vector<std::unique_ptr<RunningRoutine>> routines; // stable while routines start routines
    RoutineId nextRoutineId = 0;
};

} // namespace Engine
