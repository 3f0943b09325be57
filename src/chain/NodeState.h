#pragma once
// A ball's role, and the names of its animations.
namespace Nodes {

enum class NodeState : int {
    PROJECTILE = 0, // a shot ball in flight
    GUTTER = 1,     // a ball in the chain
    PREVIEW = 2,    // the cannon's preview or next ball
    COMBIN = 3,     // the ball just inserted into the chain
};

// The names of these values are the ball animator's boolean parameters.
enum class BallAni : int { Idle = 0, Move = 1, Stop = 2 };

} // namespace Nodes
