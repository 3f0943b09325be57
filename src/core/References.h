#pragma once
// Scene tags and layer names that scene objects give themselves and are found by.
#include <string_view>

namespace References {

struct Tags {
    static constexpr std::string_view CANON = "Canon";
    static constexpr std::string_view NODE_DESTROYER = "NodeDestroyer";
    static constexpr std::string_view GUTTER = "Gutter";
    static constexpr std::string_view NODE_SPAWNER = "NodeSpawner";
    static constexpr std::string_view HEALTH = "Health";
    static constexpr std::string_view SCREENSHAKE = "ScreenShake";
};

struct LayerNames {
    // The layer of the chain balls.
    static constexpr std::string_view NODE_LAYER = "NodeLayer";
};

} // namespace References
