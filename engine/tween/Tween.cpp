/*
 * Builds tweens and hands them to the TweenSystem of the current world. The transform makers
 * refuse a null transform, then wrap its accessors in a getter and a setter for Value, which
 * creates the record, sets the target and starts it; To passes on the caller's own functions. The
 * handle returned holds only a weak reference, so it does not keep the tween alive. Sequences
 * start empty and are filled through TweenSequence, which forwards to SequenceCore.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

// ---- Sequences ----------------------------------------------------------------------------

SequenceCore* TweenSequence::Sequence() const {
    // The cast holds because NewSequence wraps a SequenceCore. The lock ends on return, so the
    // pointer is good only while another owner keeps the record: use it at once, do not store it.
    return static_cast<SequenceCore*>(core.lock().get());
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    // Core() is null for a tween that is gone, which SequenceCore refuses with a logged error.
    if (SequenceCore* sequence = Sequence()) sequence->Append(tween.Core());
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    if (SequenceCore* sequence = Sequence()) sequence->Join(tween.Core());
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (SequenceCore* sequence = Sequence()) sequence->AppendInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* sequence = Sequence()) sequence->AppendCallback(std::move(callback));
    return *this;
}

namespace Tween {
namespace {

TweenSystem& System() {
    return World::Current().System<TweenSystem>();
}

void Start(std::shared_ptr<TweenCore> tween) {
    World& world = World::Current();
    world.System<TweenSystem>().Add(std::move(tween), world.time.frameCount);
}

// Does not read the start value: that waits until the tween begins. With a null target, no
// object's destruction ends the tween.
template <class T>
TweenHandle Value(Object* target, std::function<T()> getter, std::function<void(T)> setter, T to,
                  float duration) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
    tween->SetTarget(target);
    Start(tween);
    return TweenHandle(tween);
}

// True for null; the makers then return an empty handle, on which chained setters do nothing.
bool Missing(const Transform* transform) {
    if (transform != nullptr) return false;
    Log::Error("a tween needs a transform");
    return true;
}

TweenHandle Axis(Transform* transform, bool local, float Vector3::*axis, float to, float duration) {
    if (Missing(transform)) return {};
    auto get = [transform, local] { return local ? transform->LocalPosition() : transform->Position(); };
    return Value<float>(
        transform->gameObject, [get, axis] { return get().*axis; },
        [transform, local, get, axis](float value) {
            // Reads the whole position again at each step, so only one axis is overwritten: with y
            // now at 2, a MoveX value of 5 writes (5, 2, z). MoveX and MoveY can thus run together
            // on one transform.
            Vector3 position = get();
            position.*axis = value;
            if (local)
                transform->SetLocalPosition(position);
            else
                transform->SetPosition(position);
        },
        to, duration);
}

} // namespace

TweenHandle Move(Transform* transform, Vector3 to, float duration) {
    if (Missing(transform)) return {};
    // The lambdas keep a raw Transform pointer; the target taken from gameObject lets MoveTo end
    // the tween before they run on a destroyed object.
    return Value<Vector3>(
        transform->gameObject, [transform] { return transform->Position(); },
        [transform](Vector3 value) { transform->SetPosition(value); }, to, duration);
}

TweenHandle LocalMove(Transform* transform, Vector3 to, float duration) {
    if (Missing(transform)) return {};
    return Value<Vector3>(
        transform->gameObject, [transform] { return transform->LocalPosition(); },
        [transform](Vector3 value) { transform->SetLocalPosition(value); }, to, duration);
}

TweenHandle MoveX(Transform* transform, float to, float duration) {
    return Axis(transform, false, &Vector3::x, to, duration);
}
TweenHandle MoveY(Transform* transform, float to, float duration) {
    return Axis(transform, false, &Vector3::y, to, duration);
}
TweenHandle MoveZ(Transform* transform, float to, float duration) {
    return Axis(transform, false, &Vector3::z, to, duration);
}
TweenHandle LocalMoveX(Transform* transform, float to, float duration) {
    return Axis(transform, true, &Vector3::x, to, duration);
}
TweenHandle LocalMoveY(Transform* transform, float to, float duration) {
    return Axis(transform, true, &Vector3::y, to, duration);
}
TweenHandle LocalMoveZ(Transform* transform, float to, float duration) {
    return Axis(transform, true, &Vector3::z, to, duration);
}

TweenHandle Scale(Transform* transform, Vector3 to, float duration) {
    if (Missing(transform)) return {};
    return Value<Vector3>(
        transform->gameObject, [transform] { return transform->LocalScale(); },
        [transform](Vector3 value) { transform->SetLocalScale(value); }, to, duration);
}

TweenHandle Scale(Transform* transform, float to, float duration) {
    return Scale(transform, Vector3(to, to, to), duration);
}

TweenHandle LocalRotate(Transform* transform, Vector3 eulerDegrees, float duration) {
    if (Missing(transform)) return {};
    // Each angle runs straight to its end value: 0 to 720 turns twice, and 350 to 10 turns back by
    // 340.
    return Value<Vector3>(
        transform->gameObject, [transform] { return transform->LocalEulerAngles(); },
        [transform](Vector3 value) { transform->SetLocalEulerAngles(value); }, eulerDegrees, duration);
}

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // Unless the caller adds a target, both functions stay in use until the tween ends or is
    // killed, so whatever they capture must live that long.
    return Value<float>(nullptr, std::move(getter), std::move(setter), to, duration);
}

TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
               float duration) {
    return Value<Vector3>(nullptr, std::move(getter), std::move(setter), to, duration);
}

TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return Value<Color>(nullptr, std::move(getter), std::move(setter), to, duration);
}

TweenSequence NewSequence() {
    auto sequence = std::make_shared<SequenceCore>();
    // Starts while still empty, so items must be added before its first step; after that
    // SequenceCore refuses them.
    Start(sequence);
    return TweenSequence(sequence);
}

void Kill(Object* target) {
    System().Kill(target);
}
void Kill(Transform* target) {
    // The conditional yields an object pointer, so this calls the overload above, not itself.
    Kill(target ? target->gameObject : nullptr);
}
void Complete(Object* target) {
    System().Complete(target);
}
void Complete(Transform* target) {
    Complete(target ? target->gameObject : nullptr);
}
bool IsTweening(Object* target) {
    return System().IsTweening(target);
}
bool IsTweening(Transform* target) {
    return IsTweening(target ? target->gameObject : nullptr);
}

} // namespace Tween
} // namespace Engine
