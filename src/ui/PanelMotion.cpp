/*
 * Moves a panel between shown, leaving and off without keeping state of its own: the panel's
 * condition is read back from its active flag and its animator's current state. Show and Hide set
 * the touch flag first and then return early when the panel is already shown or already going, so
 * such a call restarts no animation.
 */
#include "ui/PanelMotion.h"

#include "core/Constant.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace PanelMotion {
namespace {

// The panel's animator when it has the state.
Engine::Animator* Playing(const Engine::GameObject& panel, std::string_view state) {
    auto* animator = panel.GetComponent<Engine::Animator>();
    if (animator == nullptr || animator->Controller() == nullptr) return nullptr;
    return animator->Controller()->FindState(state) >= 0 ? animator : nullptr;
}

bool Leaving(const Engine::GameObject& panel) {
    const auto* animator = panel.GetComponent<Engine::Animator>();
    return animator != nullptr && animator->GetCurrentStateInfo().IsName(Constant::animator.Animator_UIExit);
}

void TakeTouches(Engine::GameObject& panel, bool takes) {
    if (auto* group = panel.GetComponent<Engine::CanvasGroup>()) group->blocksRaycasts = takes;
}

} // namespace

void Show(Engine::GameObject& panel) {
    TakeTouches(panel, true);
    if (IsShown(panel)) return;
    // Also reached while the exit is playing: the panel is still active then, and entering again
    // takes it out of the state that would switch it off.
    panel.SetActive(true);
    if (Engine::Animator* animator = Playing(panel, Constant::animator.Animator_UIEnter))
        animator->Play(Constant::animator.Animator_UIEnter);
}

void Hide(Engine::GameObject& panel) {
    TakeTouches(panel, false);
    if (!IsShown(panel)) return;
    if (Engine::Animator* animator = Playing(panel, Constant::animator.Animator_UIExit))
        animator->Play(Constant::animator.Animator_UIExit);
    else
        panel.SetActive(false);
}

void HideNow(Engine::GameObject& panel) {
    TakeTouches(panel, false);
    panel.SetActive(false);
}

bool IsShown(const Engine::GameObject& panel) {
    return panel.ActiveSelf() && !Leaving(panel);
}

} // namespace PanelMotion
