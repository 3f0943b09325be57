#pragma once
// A short account of the running game, taken between frames to tell whether a game played
// again is still the game that was recorded: digests of the chain (values and distances along
// the gutter) and of the cannon's two balls, and the player's level and the game state.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Sim {

struct StateDigest {
    std::string chain;  // hex digest of the living balls' values and distances
    int balls = 0;      // living balls in the chain
    std::string cannon; // hex digest of the cannon's preview and next ball
    int level = 0;      // the player's level in the save record
    int state = 0;      // the game state, as its number

    bool operator==(const StateDigest&) const = default;
};

// The digest of the current world's game.
StateDigest DigestState();

// What differs between a recorded digest and the one now, in words ("the chain (12 balls,
// recorded 13)"); empty when they agree.
std::string DescribeDifference(const StateDigest& recorded, const StateDigest& now);

nlohmann::json ToJson(const StateDigest& digest);
// Throws std::exception (a JSON type error) for a record that lacks a field.
StateDigest DigestFromJson(const nlohmann::json& record);

} // namespace Sim
