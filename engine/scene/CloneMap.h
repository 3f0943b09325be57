#pragma once
// While a template is cloned: which template object became which clone object.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class CloneMap {
public:
    // Each original is added once, before the first look-up.
    void Add(const Object* original, Object* copy) {
        copies.emplace_back(original, copy);
        sorted = false;
    }
    void Clear() {
        copies.clear();
        sorted = true;
    }

    // The clone of an object of the template's tree, or the object itself if it lies outside.
    template <class T> T* Remap(T* original) const {
        if (original == nullptr) return nullptr;
        const Object* key = original;
        if (!sorted) {
            std::sort(copies.begin(), copies.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
            sorted = true;
        }
        auto it = std::lower_bound(copies.begin(), copies.end(), key,
                                   [](const Entry& entry, const Object* wanted) { return entry.first < wanted; });
        return it == copies.end() || it->first != key ? original : static_cast<T*>(it->second);
    }

    template <class T> void Remap(Handle<T>& handle) const { handle = Handle<T>(Remap(handle.Get())); }

private:
    using Entry = std::pair<const Object*, Object*>;
    // A flat list, sorted by original on the first look-up: a clone maps a few dozen objects.
    mutable std::vector<Entry> copies;
    mutable bool sorted = true;
};

} // namespace Engine
