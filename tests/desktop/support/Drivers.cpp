// The desktop tests draw and mix where nobody sees or hears it: SDL's offscreen video driver
// and its dummy audio driver, unless the environment names others (SDL_VIDEODRIVER=x11 shows
// the tests' games in a window). The programs the tests start inherit the choice.
#include <cstdlib>

namespace {

const bool kDriversChosen = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
