#pragma once
// Showing and hiding a panel of the in-game canvas with its animation.
//
// A panel with an Animator plays its "Enter" state when it comes in and its "Exit" state when
// it goes; the exit clip fades it out and switches it off at its end. A panel takes touches
// from the moment it is shown and none from the moment it is asked to go, so the animation
// never changes what a tap hits. A panel without an animator, or without the state, appears
// and disappears at once.
namespace Engine {
class GameObject;
}

namespace PanelMotion {

void Show(Engine::GameObject& panel);
void Hide(Engine::GameObject& panel);
// Switches the panel off at once, exit or not (a panel built visible that starts hidden).
void HideNow(Engine::GameObject& panel);
// Shown and not on its way out.
bool IsShown(const Engine::GameObject& panel);

} // namespace PanelMotion
