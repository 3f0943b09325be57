#pragma once
// The timeline records behind tween handles. Game code uses engine/tween/Tween.h; these are
// the pieces the tween system steps.
//
// A tween's timeline is its delay, then its loops one after the other. Moving along it
// captures the start values once the delay has passed, applies the eased value, calls the
// per-step callback and, at the end of the last loop, the completion callback. A tween with a
// target ends quietly, without callbacks, once the target is gone or being destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace Engine {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings; they may change until the tween ends.
    double duration = 0; // seconds of one loop
    double delay = 0;
    int loops = 1; // -1: forever; each loop starts again from the start values
    Ease ease = Ease::Linear;
    EaseFunction customEase; // used instead of `ease` when set
    bool unscaledTime = false;
    bool relative = false; // the end value is an offset from the start value
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    void SetTarget(Object* object);
    bool HasTarget(const Object* object) const {
        return hasTarget && object != nullptr && target.Get() == object;
    }

    bool IsActive() const { return !finished && !killed; }
    bool HasBegun() const { return begun; }
    double Position() const { return position; }
    // Seconds from the start of the timeline to the end of its last loop (one loop if forever).
    double Span() const { return delay + duration * LoopCount(); }

    // Moves along the timeline by, or to, a number of seconds.
    void Advance(double seconds) { MoveTo(position + seconds); }
    void MoveTo(double time);
    // Jumps to the end of the last loop (of the current loop if it loops forever), with the
    // callbacks of everything passed over on the way.
    void Complete();
    void Kill() { killed = true; }
    // Back to the start of the timeline for another loop of the sequence that owns it; the
    // start values taken stay, so the loop plays from them again.
    void Restart();

    // Kills this tween and every tween inside it that has the target.
    virtual void KillTweensOf(const Object* object);
    // Whether this tween or one inside it is active and has the target.
    virtual bool Involves(const Object* object) const;

    // Set once a sequence owns this tween: it no longer moves on its own.
    bool nested = false;
    int createdFrame = 0;

protected:
    // Called once, when the delay has first passed: take the start values.
    virtual void Begin() {}
    // Shows the state `loopTime` seconds into a loop; atLoopEnd is set when the loop is over.
    virtual void Play(double loopTime, bool atLoopEnd) = 0;
    // A new loop begins.
    virtual void Rewind() {}
    // The eased fraction of a loop at loopTime.
    float Eased(double loopTime) const;

private:
    int LoopCount() const { return loops < 1 ? 1 : loops; }
    bool TargetGone() const;

    Handle<Object> target;
    bool hasTarget = false;
    double position = 0;
    int completedLoops = 0;
    bool begun = false;
    bool finished = false;
    bool killed = false;
    bool busy = false; // inside MoveTo, callbacks included
    bool completeRequested = false;
};

// Interpolation and offsets of the value types a tween can drive.
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
inline Color TweenLerp(Color a, Color b, float t) {
    return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}
inline float TweenAdd(float a, float b) {
    return a + b;
}
inline Vector3 TweenAdd(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color TweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Drives a value from wherever it is when the tween begins to an end value.
template <class T> class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float seconds)
        : getter(std::move(getter)), setter(std::move(setter)), endValue(endValue) {
        duration = seconds > 0 ? seconds : 0;
    }

protected:
    void Begin() override {
        from = getter();
        to = relative ? TweenAdd(from, endValue) : endValue;
    }
    void Play(double loopTime, bool) override { setter(TweenLerp(from, to, Eased(loopTime))); }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endValue;
    T from{};
    T to{};
};

// Moves nothing; a sequence uses it for its callbacks.
class EmptyTween : public TweenCore {
protected:
    void Play(double, bool) override {}
};

// Tweens, pauses and callbacks on one timeline.
class SequenceCore : public TweenCore {
public:
    // After everything so far.
    void Append(std::shared_ptr<TweenCore> item);
    // At the same time as the tween appended or joined last.
    void Join(std::shared_ptr<TweenCore> item);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);

    void KillTweensOf(const Object* object) override;
    bool Involves(const Object* object) const override;

protected:
    void Play(double loopTime, bool atLoopEnd) override;
    void Rewind() override;

private:
    bool Accepts(const std::shared_ptr<TweenCore>& item) const;
    void Insert(double start, std::shared_ptr<TweenCore> item);

    struct Item {
        double start;
        std::shared_ptr<TweenCore> tween;
    };
    std::vector<Item> items; // in order of their start
    double lastStart = 0;
};

} // namespace Engine
