#pragma once
// The painter the desktop game draws its scene with.
#include <memory>

#include "engine/draw/Painter.h"

struct SDL_Renderer;

namespace Desktop {

std::unique_ptr<Engine::Painter> MakeScenePainter(SDL_Renderer* renderer);

} // namespace Desktop
