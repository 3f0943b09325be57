#pragma once
// Kinds of saved counters and settings, and the display language.
#include <cstdint>

namespace Frame {

// Counter kinds; a flag set, so panels can ask for several at once (Gold | Level).
enum class DataType : int32_t { Gold = 1, Level = 2, Diamond = 4, Process = 8, Lose = 16 };

constexpr DataType operator|(DataType a, DataType b) {
    return static_cast<DataType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr DataType operator&(DataType a, DataType b) {
    return static_cast<DataType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// True when `set` includes every flag of `flag`.
constexpr bool HasFlag(DataType set, DataType flag) {
    return (set & flag) == flag;
}

enum class SettingType : int32_t { Music = 1, Sound = 2, Shake = 3 };

enum class Language : int32_t { None = 0, Ch = 1, En = 2 };

} // namespace Frame
