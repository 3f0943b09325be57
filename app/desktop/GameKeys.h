#pragma once
// The keyboard: what each key does in the game. The in-game keys act through the game's own
// controls (the settings buttons, the sliders of the settings panel, a tap on the frog), so a
// key does exactly what the matching tap or slide would.
//
//   Esc             open or close the settings panel
//   Space           swap the waiting balls (a tap on the cannon)
//   M, S            music, sound on or off (the settings' sliders)
//   F11, Alt+Enter  fullscreen on or off (the host's own)
#include <SDL_events.h>

#include <optional>

#include "engine/math/Vector2.h"

class CanvasManager;
namespace Controllers {
class CanonController;
}
namespace Engine {
class Camera;
}

namespace Desktop {

enum class GameKey { Settings, Swap, Music, Sound, Fullscreen };

// The key's meaning, or nothing for a key the game does not use (and for key repeats).
std::optional<GameKey> KeyFor(const SDL_KeyboardEvent& key);

// Opens the settings panel during play, or closes it when open; does nothing on the start
// and result panels.
void ToggleSettings(CanvasManager& canvas);
void ToggleMusic(CanvasManager& canvas);
void ToggleSound(CanvasManager& canvas);
// The screen point of the cannon a swap taps: the top of its collider.
Engine::Vector2 SwapPoint(const Controllers::CanonController& canon, const Engine::Camera& camera);

} // namespace Desktop
