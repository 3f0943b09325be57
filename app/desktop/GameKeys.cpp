/*
 * Maps SDL key events to GameKey values and carries out the in-game ones by driving the game's own
 * widgets. KeyFor only decides what a key means; the caller then picks the matching Toggle
 * function, or feeds SwapPoint to the input as a tap. Missing buttons, sliders and panels are
 * tolerated by the small helpers.
 */
#include "desktop/GameKeys.h"

#include "cannon/CanonController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "ui/CanvasManager.h"

namespace Desktop {

namespace {

bool IsOpen(const Engine::Handle<Engine::GameObject>& panel) {
    return panel && panel->ActiveSelf();
}

void Click(const Engine::Handle<Engine::Button>& button) {
    if (button) button->onClick.Invoke();
}

void Flip(const Engine::Handle<Engine::Slider>& slider) {
    // Any value but 0 counts as on: a slider at 0.4 goes to 0, and the next flip takes it to 1,
    // not back to 0.4.
    if (slider) slider->SetValue(slider->Value() != 0 ? 0.0f : 1.0f);
}

} // namespace

std::optional<GameKey> KeyFor(const SDL_KeyboardEvent& key) {
    // Without this a held key would keep toggling.
    if (key.repeat != 0) return std::nullopt;
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
        return GameKey::Settings;
    case SDLK_SPACE:
        return GameKey::Swap;
    case SDLK_m:
        return GameKey::Music;
    case SDLK_s:
        return GameKey::Sound;
    case SDLK_F11:
        return GameKey::Fullscreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if ((key.keysym.mod & KMOD_ALT) != 0) return GameKey::Fullscreen;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void ToggleSettings(CanvasManager& canvas) {
    if (IsOpen(canvas.settingPanel)) {
        Click(canvas.settingCloseButton);
        return;
    }
    // Only opening is limited to running play; an open panel has already been closed above,
    // whatever the state.
    if (!canvas.isStart || IsOpen(canvas.winPanel) || IsOpen(canvas.losePanel)) return;
    Click(canvas.settingButton);
}

void ToggleMusic(CanvasManager& canvas) {
    Flip(canvas.musicSlider);
}

void ToggleSound(CanvasManager& canvas) {
    Flip(canvas.soundSlider);
}

Engine::Vector2 SwapPoint(const Controllers::CanonController& canon, const Engine::Camera& camera) {
    Engine::Vector3 top = canon.transform->Position();
    // With the position at y 1, a center of y 0.5 and a size of y 2, the point lies at y 2.5.
    // Without a BoxCollider the cannon's position itself is used.
    if (const auto* collider = canon.gameObject->GetComponent<Engine::BoxCollider>())
        top += collider->center + Engine::Vector3{0, collider->size.y / 2, 0};
    const Engine::Vector3 screen = camera.WorldToScreenPoint(top);
    return {screen.x, screen.y};
}

} // namespace Desktop
