#pragma once
// The simulator's players. A bot looks at the board when the cannon can shoot and answers
// with a tap: a shot at a point on the floor, or a swap of the waiting balls.
//
//   greedy  takes the shot whose forecast eats the most balls (EatModel.h), swapping first when
//           the next ball would eat more; when no shot eats anything it shoots past the chain,
//           so the ball is spent without lengthening the chain.
//   random  aims at a ball of the chain picked at random, and never swaps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Random.h"
#include "sim/core/Board.h"

namespace Sim {

struct Action {
    enum class Kind { Shoot, Swap };
    Kind kind = Kind::Shoot;
    Engine::Vector3 aim; // the floor point to tap, for a shot
};

class Bot {
public:
    virtual ~Bot() = default;
    // The next tap, or nothing to wait.
    virtual std::optional<Action> Choose(const Board& board) = 0;
};

// The first ball of the chain a shot from the cannon along `direction` (in the floor plane)
// reaches; -1 when it reaches none.
int FirstBallHit(const Board& board, Engine::Vector3 direction);

// Balls the preview ball of `value` would remove when shot at `target` (an index into the
// chain): it joins the first ball on its way, on the side it arrives from.
int ForecastShot(const Board& board, int value, int target);

class GreedyBot : public Bot {
public:
    std::optional<Action> Choose(const Board& board) override;

private:
    bool justSwapped = false; // never swap twice in a row
};

class RandomBot : public Bot {
public:
    explicit RandomBot(uint64_t seed) : random(seed) {}
    std::optional<Action> Choose(const Board& board) override;

private:
    Engine::Random random; // its own stream: the game's streams stay as they would be
};

// "greedy" or "random"; null for any other name.
std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed);

} // namespace Sim
