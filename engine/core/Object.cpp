#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 0;
    return ++next;
}

// Slots in use or free so far, and the free ones, newest last. Never destroyed: objects that
// outlive the program's statics still release their slots.
struct SlotBook {
    uint32_t count = 1;
    uint32_t capacity = 0;
    std::vector<uint32_t> free;
};
SlotBook& Book() {
    static SlotBook* book = new SlotBook;
    return *book;
}
} // namespace

uint32_t LivenessSlots::Take() {
    SlotBook& book = Book();
    if (!book.free.empty()) {
        const uint32_t slot = book.free.back();
        book.free.pop_back();
        return slot;
    }
    if (book.count >= book.capacity) {
        const uint32_t capacity = std::max<uint32_t>(1024, book.capacity * 2);
        auto* grown = new uint32_t[capacity]();
        if (generations) std::copy(generations, generations + book.count, grown);
        delete[] generations;
        generations = grown;
        book.capacity = capacity;
    }
    return book.count++;
}

void LivenessSlots::Release(uint32_t slot) {
    ++generations[slot];
    Book().free.push_back(slot);
}

Object::Object() : instanceId(NextInstanceId()) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    if (livenessSlot != 0) LivenessSlots::Release(livenessSlot);
}

} // namespace Engine
