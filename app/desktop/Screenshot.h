#pragma once
// Saves what the renderer holds in the game's picture (the letterbox's inside) as a PNG file.
// Call it after drawing a frame and before presenting it.
#include <filesystem>
#include <string>

#include "desktop/Letterbox.h"

struct SDL_Renderer;

namespace Desktop {

// False, with the reason in `error`, when the pixels cannot be read or the file written.
bool SaveScreenshot(SDL_Renderer* renderer, const Viewport& picture, const std::filesystem::path& file,
                    std::string& error);

} // namespace Desktop
