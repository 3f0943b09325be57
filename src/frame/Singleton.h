#pragma once
// Plain singletons: one shared object per type, made with its parameterless constructor on
// first use and kept until a fresh game resets the statics.
#include <memory>

#include "engine/core/Statics.h"

namespace Frame {

template <class T> class Singleton {
public:
    static T* Instance() {
        std::unique_ptr<T>& held = *instance;
        if (!held) held = std::make_unique<T>();
        return held.get();
    }

private:
    static inline Engine::ResettableStatic<std::unique_ptr<T>> instance;
};

} // namespace Frame
