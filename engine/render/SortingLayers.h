#pragma once
// Sorting layers: named bands of drawing, drawn one after another in the order they were
// defined. "Default" always exists and comes first; the game defines its own at start-up.
#include <string>
#include <string_view>
#include <vector>

namespace Engine::SortingLayers {

constexpr std::string_view kDefault = "Default";

// Adds a layer that draws over every layer defined so far; a known name changes nothing.
void Define(std::string name);
// The layer's place in the drawing order, 0 for "Default". Unknown names draw as "Default".
int ValueOf(std::string_view name);
// Every layer, in drawing order.
const std::vector<std::string>& Names();

} // namespace Engine::SortingLayers
