#pragma once
// The SHA-256 hash, for identifiers that must not reveal what they were made from.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

std::array<uint8_t, 32> Sha256(std::string_view data);
// The hash as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

} // namespace Engine
