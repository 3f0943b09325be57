#pragma once
// Starting loads early: loops over objects that lie all over memory fetch the ones a few
// places ahead, so that the waits for them overlap instead of coming one after another.
#include <cstddef>

namespace Engine {

// Every cache line of *object.
template <class T> inline void PrefetchWhole(const T* object) {
    const auto* bytes = reinterpret_cast<const char*>(object);
    for (size_t offset = 0; offset < sizeof(T); offset += 64)
        __builtin_prefetch(bytes + offset);
}

} // namespace Engine
