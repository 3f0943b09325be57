#pragma once
// A list of a fixed length whose first N items live inside its owner and the rest apart: for
// per-frame state where the usual few items are read on every step, beside what else is.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {

template <class T, size_t N> class FirstInPlace {
public:
    // `count` items, each `value`.
    void Assign(size_t count, const T& value = T{}) {
        size = count;
        std::fill(near, near + std::min(count, N), value);
        rest.assign(count > N ? count - N : 0, value);
    }
    size_t Size() const { return size; }
    T& operator[](size_t i) { return i < N ? near[i] : rest[i - N]; }
    const T& operator[](size_t i) const { return i < N ? near[i] : rest[i - N]; }

private:
    size_t size = 0;
    T near[N] = {};
    std::vector<T> rest;
};

} // namespace Engine
