#pragma once
// Static state that a fresh game must start without.
//
// Game managers keep their shared state in statics and singletons. Each such piece registers
// a reset here, so that ResetAllStatics() gives a test or the simulator a fresh game in the
// same process, as often as it likes.
#include <functional>
#include <utility>

namespace Engine {

void RegisterStaticReset(std::function<void()> reset);
// Runs every registered reset, in registration order.
void ResetAllStatics();

// A static value that ResetAllStatics() puts back to a default-constructed T.
//   static Engine::ResettableStatic<State> state;   state->speed = 2;
template <class T> class ResettableStatic {
public:
    ResettableStatic() {
        RegisterStaticReset([this] { value = T{}; });
    }
    ResettableStatic(const ResettableStatic&) = delete;
    ResettableStatic& operator=(const ResettableStatic&) = delete;

    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& Get() { return value; }

private:
    T value{};
};

} // namespace Engine
