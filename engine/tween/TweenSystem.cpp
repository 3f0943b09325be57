/*
 * Steps, kills and completes a world's tweens through one shared list. Add only appends, while
 * Kill and Complete change a tween's state and leave its entry in place; Step is where entries are
 * erased. Tweens owned by a sequence are skipped throughout, since the sequence moves them.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

void TweenSystem::Add(std::shared_ptr<TweenCore> tween, int frame) {
    tween->createdFrame = frame;
    tweens.push_back(std::move(tween));
}

void TweenSystem::Step(World& world) {
    const TimeState& time = world.time;
    // Callbacks may add tweens; those wait for the next frame.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A callback may add a tween and reallocate the list, so the walk goes by index and holds
        // its own reference while the tween runs.
        std::shared_ptr<TweenCore> tween = tweens[i];
        // A tween made in frame 7 is skipped while frameCount is 7 and first advances in frame 8.
        if (tween->nested || !tween->IsActive() || tween->createdFrame >= time.frameCount) continue;
        tween->Advance(tween->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(tweens, [](const auto& tween) { return tween->nested || !tween->IsActive(); });
}

void TweenSystem::Kill(const Object* target) {
    if (target == nullptr) return;
    for (const auto& tween : tweens)
        if (!tween->nested) tween->KillTweensOf(target);
}

void TweenSystem::Complete(const Object* target) {
    if (target == nullptr) return;
    // Completion callbacks may add tweens; they are not completed here.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> tween = tweens[i];
        if (!tween->nested && tween->HasTarget(target)) tween->Complete();
    }
}

bool TweenSystem::IsTweening(const Object* target) const {
    return target != nullptr && std::any_of(tweens.begin(), tweens.end(), [&](const auto& tween) {
               return !tween->nested && tween->Involves(target);
           });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(
        tweens.begin(), tweens.end(), [](const auto& tween) { return !tween->nested && tween->IsActive(); }));
}

} // namespace Engine
