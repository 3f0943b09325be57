#pragma once
// While a template is cloned: which template object became which clone object.
#include <unordered_map>

#include "engine/core/Object.h"

namespace Engine {

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { copies[original] = copy; }

    // The clone of an object of the template's tree, or the object itself if it lies outside.
    template <class T> T* Remap(T* original) const {
        auto it = copies.find(original);
        return it == copies.end() ? original : static_cast<T*>(it->second);
    }

    template <class T> void Remap(Handle<T>& handle) const { handle = Handle<T>(Remap(handle.Get())); }

private:
    std::unordered_map<const Object*, Object*> copies;
};

} // namespace Engine
