/*
 * Keeps a resettable table of 32 layer names and turns names into indexes and bit masks by a
 * linear search through it.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <cstdint>

#include "engine/core/Statics.h"

namespace Engine::Layers {
namespace {
struct Table {
    std::array<std::string, kCount> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
ResettableStatic<Table> table;
} // namespace

int NameToLayer(std::string_view name) {
    // Indexes past the listed names start as empty strings, which an empty name would otherwise
    // match.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (table->names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return table->names[static_cast<size_t>(layer)];
}

bool Define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    std::string& slot = table->names[static_cast<size_t>(layer)];
    // Naming a layer again with the same name succeeds, so repeated set-up is harmless.
    if (!slot.empty() && slot != name) return false;
    slot = std::move(name);
    return true;
}

// With the starting names, "Water" (4) and "UI" (5) give 16 | 32 = 48.
uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

} // namespace Engine::Layers
