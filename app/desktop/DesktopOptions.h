#pragma once
// What the command line asks of the desktop game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "desktop/Letterbox.h"

namespace Desktop {

struct DesktopOptions {
    std::optional<std::filesystem::path> dataDir; // the player's save; autoplay: a fresh one
    std::optional<uint64_t> seed;                 // human play: from the clock when not given
    std::optional<int> level;                     // the player's level to start at
    bool fullscreen = false;
    std::optional<PixelSize> size;                   // the window's size in points
    bool mute = false;                               // no audio device at all
    std::string autoplay;                            // "greedy" or "random": a bot plays; empty: the player
    int frames = 0;                                  // quit after this many frames; 0: when the window closes
    std::optional<std::filesystem::path> screenshot; // a PNG of the last frame
    bool fast = false; // one step per drawn frame, as fast as it goes (tests, demos)
    std::optional<std::filesystem::path> record; // with autoplay: the bot's game as a replay
    std::optional<std::filesystem::path> replay; // a recorded game to watch
};

} // namespace Desktop
