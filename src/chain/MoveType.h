#pragma once
namespace Follower {

// Direction of a step along the gutter path.
enum class MoveType : int {
    FORWARD = 0,  // towards the path's end
    BACKWARD = 1, // towards its start
};

} // namespace Follower
