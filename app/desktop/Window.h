#pragma once
// The game's window and its renderer: portrait, titled "Plinkaroo", with the frog icon,
// resizable, hi-DPI aware, fullscreen on request, presenting in step with the display when
// the driver offers vsync.
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "desktop/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Desktop {

// No display to open a window on (no X server, no Wayland): the one line to tell the player.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Window {
public:
    struct Settings {
        std::optional<PixelSize> size; // in points; default: 85 % of the display's height, 9:16
        bool fullscreen = false;
        std::filesystem::path icon; // a PNG; none when empty or unreadable
    };

    // Throws NoDisplay when there is no display, std::runtime_error when the window or its
    // renderer cannot be made.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    bool HasVsync() const { return vsync; }

    PixelSize PointSize() const;
    PixelSize DrawableSize() const;
    void ToggleFullscreen();
    bool IsFullscreen() const;

    // The default window for a display of this usable height: 85 % of it, 9:16.
    static PixelSize DefaultSize(int displayHeight);

private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
};

} // namespace Desktop
