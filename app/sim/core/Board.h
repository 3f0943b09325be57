#pragma once
// What a bot sees of the play field when it is its turn: the chain, the cannon and its two
// waiting balls. Read from the running game without changing it.
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "sim/core/EatModel.h"

namespace Sim {

struct BallView {
    int value = 0;
    Engine::Vector3 position;  // world position
    Engine::Vector3 direction; // the gutter's direction at the ball, towards the path's end
    float distance = 0;        // travelled along the gutter
};

struct Board {
    std::vector<BallView> chain; // living balls, from the path's start to its end
    Engine::Vector3 cannon;      // the point shots leave from
    int previewValue = 0;
    std::optional<int> nextValue; // none while the next ball is on its way
    PropRules rules;
    float pathLength = 0; // the gutter's length: a ball that travels this far loses the level
    float time = 0;       // game seconds since the run began, for bots that take their time
};

// The board of the current world; nothing when the scene has no cannon.
std::optional<Board> ReadBoard();

} // namespace Sim
