#pragma once
// Places for objects of one size, cut one after another from blocks of their own; a freed place
// is the next one taken (the last freed first). Places taken in a row lie one after another, so
// a structure whose parts are made in the order it is walked (a list laid out in one go) is read
// on through memory. Blocks are given back only with the pool. One thread.
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

// Builds with AddressSanitizer take every object from the general heap, whose blocks the
// checker watches one by one; the pools are for the other builds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolObjects = false;
#else
inline constexpr bool kPoolObjects = true;
#endif

template <std::size_t Size, std::size_t PerBlock = 4096> class PlacePool {
public:
    void* Take() {
        if (Place* place = free) {
            free = place->next;
            return place;
        }
        if (next == end) {
            blocks.push_back(std::make_unique<Place[]>(PerBlock));
            next = blocks.back().get();
            end = next + PerBlock;
        }
        return next++;
    }

    void Give(void* memory) noexcept {
        auto* place = static_cast<Place*>(memory);
        place->next = free;
        free = place;
    }

private:
    union Place {
        Place* next; // while free
        alignas(std::max_align_t) unsigned char bytes[Size];
    };
    std::vector<std::unique_ptr<Place[]>> blocks;
    Place* free = nullptr;
    Place* next = nullptr; // the rest of the newest block, not yet cut
    Place* end = nullptr;
};

} // namespace Engine
