#pragma once
// One flag for each place of a list, packed 64 to a word, so that a walk over the few set
// flags passes over long runs of clear ones a word at a time.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class FlagSet {
public:
    size_t Size() const { return size; }
    // Adds a place at the end, with its flag clear.
    void PushBack() {
        if (size % 64 == 0) words.push_back(0);
        ++size;
    }
    // Keeps the first `count` places.
    void Resize(size_t count) {
        size = count;
        words.resize((count + 63) / 64);
        if (count % 64 != 0) words.back() &= (uint64_t{1} << (count % 64)) - 1;
    }
    bool Test(size_t i) const { return (words[i / 64] >> (i % 64) & 1) != 0; }
    void Set(size_t i, bool on) {
        const uint64_t bit = uint64_t{1} << (i % 64);
        words[i / 64] = on ? words[i / 64] | bit : words[i / 64] & ~bit;
    }
    // The first place from `from` on whose flag is set; Size() when there is none.
    size_t Next(size_t from) const {
        if (from >= size) return size;
        size_t word = from / 64;
        uint64_t bits = words[word] & (~uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++word == words.size()) return size;
            bits = words[word];
        }
        return word * 64 + static_cast<size_t>(std::countr_zero(bits));
    }

private:
    std::vector<uint64_t> words;
    size_t size = 0;
};

} // namespace Engine
