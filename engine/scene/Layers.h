#pragma once
// Layer names and indexes (0 to 31) and masks built from them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::Layers {

constexpr int kCount = 32;

// -1 for an unknown name.
int NameToLayer(std::string_view name);
// Empty for an unnamed index.
std::string LayerToName(int layer);
// Names a free index; the game defines its own layers ("NodeLayer", ...) at start-up.
// Returns false when the index is out of range or named otherwise already.
bool Define(int layer, std::string name);
// The mask with a bit for each named layer; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);
constexpr uint32_t kEverything = 0xffffffffu;

} // namespace Engine::Layers
