#pragma once
// Tweens: values that move from where they are to an end value over time, in the tween phase
// of the current world's frame.
//
//   Tween::Move(ball->transform, target, 0.05f);
//   Tween::Scale(text->transform, Vector3(1.1f, 1.1f, 1.1f), 0.1f).SetEase(Ease::OutCubic);
//   Tween::To([&] { return group.alpha; }, [&](float a) { group.alpha = a; }, 0.0f, 1.5f)
//       .SetTarget(&group)
//       .SetEase([](float t) { return t < 2.0f / 3 ? 0.0f : (t - 2.0f / 3) / 0.5f; })
//       .OnComplete([&] { ReturnToPool(); });
//   TweenSequence flight = Tween::NewSequence();
//   flight.Append(Tween::Move(coin, burstPoint, 0.4f).SetEase(Ease::OutCubic))
//       .AppendInterval(0.2f)
//       .Append(Tween::Move(coin, goal, 0.8f).SetEase(Ease::InCubic).OnComplete(arrive));
//   Tween::Kill(coin); // every tween of the coin, inside sequences too
//
// Every maker returns a small handle whose setters chain. A tween takes the start value when
// its delay has passed (inside a sequence: when its turn comes), so tweens appended one after
// another continue from each other's ends. It is removed when done; a handle to a removed
// tween does nothing. A tween of a transform has the transform's object as its target; other
// tweens get one through SetTarget. Once the target is destroyed (or its destruction is asked
// for) the tween ends quietly: no more values, no callbacks. Tweens keep running while their
// object is inactive. Time is the scaled game time unless SetUnscaledTime is set; a tween
// inside a sequence follows the sequence's clock.
//
// A tween's last value is the eased value at the end of its time: exactly the end value for
// the built-in eases, whatever a custom ease gives at 1 otherwise.
//
// A canvas-group fade is a tween of the group's alpha through To, with the group as target.
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

// Settings and controls that plain tweens and sequences share.
template <class Self> class TweenControls {
public:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenCore> tween) : core(tween) {}

    // Seconds to wait before starting.
    Self& SetDelay(float seconds) {
        return Set([&](TweenCore& t) { t.delay = seconds > 0 ? seconds : 0; });
    }
    // Plays `loops` times (-1: forever), each time again from the start values.
    Self& SetLoops(int loops) {
        return Set([&](TweenCore& t) { t.loops = loops == 0 ? 1 : loops; });
    }
    Self& SetTarget(Object* target) {
        return Set([&](TweenCore& t) { t.SetTarget(target); });
    }
    Self& SetTarget(Transform* target) { return SetTarget(target ? ObjectOf(target) : nullptr); }
    // Real time: runs on while the game's time is slowed or stopped.
    Self& SetUnscaledTime(bool unscaled = true) {
        return Set([&](TweenCore& t) { t.unscaledTime = unscaled; });
    }
    // After every step, once the new value is set.
    Self& OnUpdate(std::function<void()> callback) {
        return Set([&](TweenCore& t) { t.onUpdate = std::move(callback); });
    }
    // Once, when the last loop ends; never when killed.
    Self& OnComplete(std::function<void()> callback) {
        return Set([&](TweenCore& t) { t.onComplete = std::move(callback); });
    }

    void Kill() {
        if (auto tween = core.lock()) tween->Kill();
    }
    // Jumps to the end, with the callbacks.
    void Complete() {
        if (auto tween = core.lock()) tween->Complete();
    }
    bool IsActive() const {
        auto tween = core.lock();
        return tween && tween->IsActive();
    }
    // The record behind the handle (empty once the tween is gone).
    std::shared_ptr<TweenCore> Core() const { return core.lock(); }

protected:
    template <class Change> Self& Set(Change change) {
        if (auto tween = core.lock()) change(*tween);
        return static_cast<Self&>(*this);
    }
    static Object* ObjectOf(Transform* transform) { return transform->gameObject; }

    std::weak_ptr<TweenCore> core;
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    using TweenControls::TweenControls;

    TweenHandle& SetEase(Ease ease) {
        return Set([&](TweenCore& t) { t.ease = ease; });
    }
    TweenHandle& SetEase(EaseFunction ease) {
        return Set([&](TweenCore& t) { t.customEase = std::move(ease); });
    }
    // The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true) {
        return Set([&](TweenCore& t) { t.relative = relative; });
    }
};

// Tweens, pauses and callbacks one after another. Built before its first step; a tween put
// into it belongs to it alone and no longer runs on its own.
class TweenSequence : public TweenControls<TweenSequence> {
public:
    using TweenControls::TweenControls;

    TweenSequence& Append(const TweenHandle& tween);
    // Starts together with the tween appended or joined last.
    TweenSequence& Join(const TweenHandle& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);

private:
    SequenceCore* Sequence() const;
};

namespace Tween {

// Transforms: world or local position, one axis of it, local scale, local rotation in Euler
// degrees (turned along the angles as given, so turns past 360 degrees are kept).
TweenHandle Move(Transform* transform, Vector3 to, float duration);
TweenHandle LocalMove(Transform* transform, Vector3 to, float duration);
TweenHandle MoveX(Transform* transform, float to, float duration);
TweenHandle MoveY(Transform* transform, float to, float duration);
TweenHandle MoveZ(Transform* transform, float to, float duration);
TweenHandle LocalMoveX(Transform* transform, float to, float duration);
TweenHandle LocalMoveY(Transform* transform, float to, float duration);
TweenHandle LocalMoveZ(Transform* transform, float to, float duration);
TweenHandle Scale(Transform* transform, Vector3 to, float duration);
TweenHandle Scale(Transform* transform, float to, float duration);
TweenHandle LocalRotate(Transform* transform, Vector3 eulerDegrees, float duration);

// Any value through a getter and a setter; give it a target with SetTarget when the setter
// reaches into a scene object.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
               float duration);
TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

TweenSequence NewSequence();

// Every tween of the target (a transform stands for its object): Kill stops them where they
// are, inside sequences too; Complete jumps those that run on their own to their end.
void Kill(Object* target);
void Kill(Transform* target);
void Complete(Object* target);
void Complete(Transform* target);
bool IsTweening(Object* target);
bool IsTweening(Transform* target);

} // namespace Tween
} // namespace Engine
