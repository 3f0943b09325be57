#pragma once
// Sorting many records by a whole-number key of known width, in a few passes over them (least
// significant digit first), instead of comparing them n log n times. Stable: records with equal
// keys keep their order.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Sorts `items` by keyOf(item), a number below 2^keyBits; `scratch` is working room, kept by
// the caller to save allocations.
template <class T, class KeyOf>
void RadixSort(std::vector<T>& items, std::vector<T>& scratch, int keyBits, KeyOf keyOf) {
    constexpr int kDigitBits = 12;
    constexpr size_t kDigits = size_t{1} << kDigitBits;
    const int passes = (std::min(keyBits, 64) + kDigitBits - 1) / kDigitBits;
    if (items.size() < 2 || passes <= 0) return;
    // Every pass's counts, taken in one read of the records.
    std::vector<std::array<uint32_t, kDigits>> counts(static_cast<size_t>(passes));
    for (auto& count : counts)
        count.fill(0);
    for (const T& item : items) {
        const uint64_t key = keyOf(item);
        for (int pass = 0; pass < passes; ++pass)
            ++counts[static_cast<size_t>(pass)][(key >> (pass * kDigitBits)) & (kDigits - 1)];
    }
    scratch.resize(items.size());
    for (int pass = 0; pass < passes; ++pass) {
        auto& count = counts[static_cast<size_t>(pass)];
        // A digit that all records share leaves them where they are.
        if (count[(keyOf(items[0]) >> (pass * kDigitBits)) & (kDigits - 1)] == items.size()) continue;
        uint32_t start = 0;
        for (uint32_t& digit : count) {
            const uint32_t n = digit;
            digit = start;
            start += n;
        }
        for (const T& item : items)
            scratch[count[(keyOf(item) >> (pass * kDigitBits)) & (kDigits - 1)]++] = item;
        items.swap(scratch);
    }
}

} // namespace Engine
