#pragma once
// The shared instance of a scene component that registers itself when created, unless one
// is registered already. It turns empty when that component is destroyed, and a fresh game
// (Engine::ResetAllStatics) clears it.
//   static inline SceneInstance<CanvasManager> instance;   ...   instance.Claim(this);
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

template <class T> class SceneInstance {
public:
    T* Get() const { return handle->Get(); }
    // Registers `component` unless another is registered; true when it did.
    bool Claim(T* component) {
        if (*handle) return false;
        *handle = component;
        return true;
    }

private:
    Engine::ResettableStatic<Engine::Handle<T>> handle;
};
