/*
 * Holds the screen size in one resettable value; SetResolution() raises each side to at least 1,
 * so 0 x 720 becomes 1 x 720.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace Engine::Screen {
namespace {
struct Size {
    int width = 1080;
    int height = 1920;
};
ResettableStatic<Size> size;
} // namespace

int Width() {
    return size->width;
}
int Height() {
    return size->height;
}

void SetResolution(int width, int height) {
    size->width = std::max(width, 1);
    size->height = std::max(height, 1);
}

} // namespace Engine::Screen
