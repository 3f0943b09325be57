#pragma once
// The entry point every fuzz target defines: libFuzzer calls it with each input it makes, and
// CorpusDriver.cpp (for builds without libFuzzer) with each file of a seed corpus. A target
// returns 0 and traps on a broken promise, so that both report it.
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace Fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A promise of the code under test that the input broke.
inline void Require(bool kept) {
    if (!kept) __builtin_trap();
}

} // namespace Fuzz
