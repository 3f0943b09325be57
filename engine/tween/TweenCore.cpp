/*
 * Advances tweens and sequences along a time counted from their start, delay included. MoveTo does
 * each step: it checks the target, calls Begin once, plays the loops through Play, then runs the
 * callbacks; Complete is a MoveTo to the end. A sequence is itself a tween whose Play calls MoveTo
 * on its items, so they follow the same path. A kill only sets a flag, which ends the tween
 * without onComplete.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace Engine {

void TweenCore::SetTarget(Object* object) {
    target = Handle<Object>(object);
    // Tells a tween that never had a target from one whose target is gone.
    hasTarget = object != nullptr;
}

bool TweenCore::TargetGone() const {
    if (!hasTarget) return false;
    const Object* object = target.Get();
    return object == nullptr || object->IsDestroyRequested();
}

float TweenCore::Eased(double loopTime) const {
    // Zero duration counts as the end, which avoids dividing by zero. At 0.25 of 0.5 seconds the
    // fraction is 0.5, which OutCubic turns into 0.875.
    const float fraction =
        duration > 0 ? static_cast<float>(std::clamp(loopTime / duration, 0.0, 1.0)) : 1.0f;
    return customEase ? customEase(fraction) : Evaluate(ease, fraction);
}

void TweenCore::MoveTo(double time) {
    // busy turns away a call made from a setter or callback inside this same step.
    if (!IsActive() || busy) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    position = time;
    const double local = time - delay;
    if (local < 0) return;

    busy = true;
    if (!begun) {
        begun = true;
        Begin();
    }
    const bool forever = loops < 0 && !nested; // inside a sequence it plays once
    bool done;
    // Without this case an endless tween of zero length would never leave the loop below.
    if (duration <= 0) {
        done = true;
        Play(0, true);
    } else {
        // Loops passed over in this step are played to their end first, so a sequence runs
        // every step of every loop, in order.
        while ((forever || completedLoops + 1 < loops) && local >= (completedLoops + 1) * duration) {
            // With duration 2, three loops and local 5, two loops are played to their end here,
            // then the third is played at 1.
            Play(duration, true);
            if (killed) break;
            ++completedLoops;
            Rewind();
        }
        // Written as Complete's target minus the delay, so MoveTo(Span()) always ends it.
        done = !forever && local >= Span() - delay;
        if (!killed) Play(done ? duration : local - completedLoops * duration, done);
    }
    if (!killed && onUpdate) {
        auto call = onUpdate; // the callback may replace itself
        call();
    }
    busy = false;
    if (killed) return;
    // Complete was called during this step, while busy was set, so it is carried out now.
    if (!done && completeRequested) {
        Complete();
        return;
    }
    if (done) {
        // Set before the callback, so onComplete finds the tween already finished.
        finished = true;
        if (auto call = onComplete) call();
    }
}

void TweenCore::Complete() {
    if (!IsActive()) return;
    if (busy) {
        completeRequested = true;
        return;
    }
    completeRequested = false;
    // Ends an endless tween with its current loop: after 4 completed loops, loops becomes 5.
    if (loops < 0) loops = completedLoops + 1;
    MoveTo(Span());
}

// Leaves begun and killed alone: the start values taken by Begin serve the next loop too, and a
// killed item stays dead.
void TweenCore::Restart() {
    position = 0;
    completedLoops = 0;
    finished = false;
    completeRequested = false;
}

void TweenCore::KillTweensOf(const Object* object) {
    if (HasTarget(object)) killed = true;
}

bool TweenCore::Involves(const Object* object) const {
    return IsActive() && HasTarget(object);
}

// ---- Sequences ----------------------------------------------------------------------------

bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& item) const {
    if (HasBegun()) {
        Log::Error("a sequence cannot change once it has begun");
        return false;
    }
    if (!item || item.get() == this || item->nested || item->HasBegun() || !item->IsActive()) {
        Log::Error("a sequence takes only new tweens that belong to no other sequence");
        return false;
    }
    return true;
}

// Span is read now, so set an item's delay and loops before adding it. Appending 0.4 seconds, an
// interval of 0.2, then 0.8 gives starts of 0 and 0.6 and a duration of 1.4.
void SequenceCore::Insert(double start, std::shared_ptr<TweenCore> item) {
    if (item->loops < 0) {
        Log::Warning("a tween that loops forever plays once inside a sequence");
        item->loops = 1;
    }
    item->nested = true;
    lastStart = start;
    duration = std::max(duration, start + item->Span());
    // Joined items start before later appended ones, so the list stays in order of start.
    items.push_back({start, std::move(item)});
}

void SequenceCore::Append(std::shared_ptr<TweenCore> item) {
    if (Accepts(item)) Insert(duration, std::move(item));
}

void SequenceCore::Join(std::shared_ptr<TweenCore> item) {
    if (Accepts(item)) Insert(lastStart, std::move(item));
}

void SequenceCore::AppendInterval(float seconds) {
    if (HasBegun()) {
        Log::Error("a sequence cannot change once it has begun");
        return;
    }
    // lastStart is untouched, so a Join after an interval still starts with the item before it.
    if (seconds > 0) duration += seconds;
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
    auto item = std::make_shared<EmptyTween>();
    item->onComplete = std::move(callback);
    if (Accepts(item)) Insert(duration, std::move(item));
}

void SequenceCore::Play(double loopTime, bool atLoopEnd) {
    // At the end of a loop everything runs to its own end, whatever rounding says.
    constexpr double kEnd = std::numeric_limits<double>::infinity();
    // IsActive is asked again before each item because an item's callback may kill the sequence.
    for (size_t i = 0; i < items.size() && IsActive(); ++i) {
        const Item& item = items[i];
        if (atLoopEnd)
            item.tween->MoveTo(kEnd);
        else if (loopTime >= item.start)
            item.tween->MoveTo(loopTime - item.start);
    }
}

void SequenceCore::Rewind() {
    for (const Item& item : items)
        item.tween->Restart();
}

// Killing an item leaves start times and duration unchanged, so later items still start on time.
void SequenceCore::KillTweensOf(const Object* object) {
    TweenCore::KillTweensOf(object);
    for (const Item& item : items)
        item.tween->KillTweensOf(object);
}

bool SequenceCore::Involves(const Object* object) const {
    if (!IsActive()) return false;
    if (TweenCore::Involves(object)) return true;
    return std::any_of(items.begin(), items.end(),
                       [&](const Item& item) { return item.tween->Involves(object); });
}

} // namespace Engine
