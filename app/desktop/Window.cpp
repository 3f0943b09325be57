/*
 * Opens an SDL window and its renderer, choosing a size from the display when none is given. The
 * constructor checks for a display, starts video, then makes the window and the renderer; before
 * each later throw it undoes the finished steps by hand, since no destructor runs for an object
 * whose constructor throws. Afterwards the window gives sizes in points and the renderer in
 * pixels, the two that a Letterbox needs.
 */
#include "desktop/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Desktop {

namespace {

constexpr double kDisplayShare = 0.85;
constexpr int kFallbackDisplayHeight = 1080;

// Call it before any cleanup, which could replace SDL's error text.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

void SetIcon(SDL_Window* window, const std::filesystem::path& icon) {
    if (icon.empty()) return;
    // An icon that cannot be read is skipped silently. SDL copies the picture, so it can be freed
    // at once.
    if (SDL_Surface* picture = IMG_Load(icon.string().c_str())) {
        SDL_SetWindowIcon(window, picture);
        SDL_FreeSurface(picture);
    }
}

// Accelerated with vsync if the driver has it, else whatever renderer SDL can make.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool& vsync) {
    // Each attempt asks for less than the one before; the result is null if all three fail.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    // Read from the renderer actually made, since asking for vsync does not prove it was granted.
    vsync = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return renderer;
}

// SDL falls back to its offscreen driver when no display answers; only a driver asked for by
// name (SDL_VIDEODRIVER, as the tests do) may draw where nobody sees it.
bool HasDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

PixelSize Window::DefaultSize(int displayHeight) {
    // A height of 1080 gives 918, and 918 * 9 / 16 gives 516. Multiplying first matters: 9 / 16
    // alone is 0 in whole numbers.
    const int height = static_cast<int>(displayHeight * kDisplayShare);
    return {height * kAspectWidth / kAspectHeight, height};
}

Window::Window(const Settings& settings) {
    if (!HasDisplay())
        throw NoDisplay("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NoDisplay(std::string("no display to open a window on (") + SDL_GetError() + ")");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Catches a display variable that is set while no display answers, which HasDisplay cannot
    // tell.
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver()) && (asked == nullptr || *asked == '\0')) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay("no display to open a window on (the display does not answer)");
    }
    PixelSize size;
    if (settings.size) {
        size = *settings.size;
    } else {
        SDL_Rect usable{};
        const int height =
            SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h : kFallbackDisplayHeight;
        size = DefaultSize(height);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("Plinkaroo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height, flags);
    if (window == nullptr) {
        const std::string error = SdlError("cannot open the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(error);
    }
    SetIcon(window, settings.icon);
    renderer = MakeRenderer(window, vsync);
    if (renderer == nullptr) {
        const std::string error = SdlError("cannot draw in the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(error);
    }
    // Later fills and lines mix by their alpha; textures have a blend mode of their own.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

Window::~Window() {
    // The renderer goes before the window it draws in.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::PointSize() const {
    PixelSize size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

PixelSize Window::DrawableSize() const {
    PixelSize size;
    // If the renderer cannot tell, the size in points stands in, which matches only where a point
    // is one pixel.
    if (SDL_GetRendererOutputSize(renderer, &size.width, &size.height) != 0) return PointSize();
    return size;
}

bool Window::IsFullscreen() const {
    // The desktop fullscreen flag contains this bit, so the test covers both kinds of fullscreen.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace Desktop
