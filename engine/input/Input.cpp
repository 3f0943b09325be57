/*
 * Forwards every query to the InputSystem of the current world, looked up anew on each call, so no
 * input state is kept here and the answers follow World::Current().
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine::Input {
namespace {
InputSystem& Model() {
    return World::Current().System<InputSystem>();
}
} // namespace

int TouchCount() {
    return static_cast<int>(Model().Touches().size());
}

Touch GetTouch(int index) {
    const auto& touches = Model().Touches();
    // Checked before indexing because the vector's operator[] checks nothing; with two touches, -1
    // and 2 are both refused.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("no touch " + std::to_string(index) + " in this frame");
        return {};
    }
    return touches[index];
}

Vector3 MousePosition() {
    const Vector2 pointer = Model().PointerPosition();
    return {pointer.x, pointer.y, 0};
}

bool GetMouseButton(int button) {
    return Model().ButtonHeld(button);
}
bool GetMouseButtonDown(int button) {
    return Model().ButtonDown(button);
}
bool GetMouseButtonUp(int button) {
    return Model().ButtonUp(button);
}

} // namespace Engine::Input
