#include "engine/core/ObjectMemory.h"

#include <new>

#include "engine/core/PlacePool.h"

namespace Engine::ObjectMemory {
namespace {

constexpr std::size_t kGrain = 64;        // every place starts a cache line
constexpr std::size_t kLargest = 4096;    // larger objects are rare: they go to the general heap
constexpr std::size_t kBlock = 8u << 20;  // taken from the general heap at a time

struct FreePlace {
    FreePlace* next;
};

struct Pool {
    char* next = nullptr; // the rest of the newest block, not yet cut
    char* end = nullptr;
    FreePlace* free[kLargest / kGrain + 1] = {}; // freed places by size in grains
};

Pool& ThePool() {
    static Pool pool; // trivially destroyed: objects outliving the statics still give back
    return pool;
}

std::size_t Grains(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

// Blocks are never given back: their places serve the objects made later.
void NewBlock(Pool& pool) {
    pool.next = static_cast<char*>(::operator new(kBlock, std::align_val_t{kGrain}));
    pool.end = pool.next + kBlock;
}

} // namespace

void* Take(std::size_t size) {
    if (!kPoolObjects || size > kLargest) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t grains = Grains(size);
    if (FreePlace* place = pool.free[grains]) {
        pool.free[grains] = place->next;
        return place;
    }
    const std::size_t bytes = grains * kGrain;
    if (static_cast<std::size_t>(pool.end - pool.next) < bytes) NewBlock(pool);
    void* place = pool.next;
    pool.next += bytes;
    return place;
}

void Give(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) return;
    if (!kPoolObjects || size > kLargest) {
        ::operator delete(memory, size);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t grains = Grains(size);
    auto* place = static_cast<FreePlace*>(memory);
    place->next = pool.free[grains];
    pool.free[grains] = place;
}

} // namespace Engine::ObjectMemory
