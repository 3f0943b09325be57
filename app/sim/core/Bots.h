#pragma once
// The simulator's players. A bot looks at the board when the cannon can shoot and answers
// with a tap: a shot at a point on the floor, or a swap of the waiting balls.
//
//   greedy  takes the shot whose forecast eats the most balls (EatModel.h), swapping first when
//           the next ball would eat more; when no shot eats anything it shoots past the chain,
//           so the ball is spent without lengthening the chain.
//   random  aims at a ball of the chain picked at random, and never swaps.
//   human   a person: takes its time before each tap, aims with an error, swaps only when the
//           next ball plainly fits better, and sometimes hurries when the chain nears the door
//           (HumanBot.h).
//   expert  plans two shots ahead with the swap, quickly and with a steady hand (ExpertBot.h).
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

// The side of `ball` a shot ball arriving from `from` joins, as insertion decides it: along the
// axis the gutter runs more strongly, the shot is ahead when it lies further that way.
bool JoinsAhead(const BallView& ball, Engine::Vector3 from);
// Where a shot at chain ball `target` stands in the chain once inserted.
size_t InsertionIndex(const Board& board, int target);

// Balls the preview ball of `value` would remove when shot at `target` (an index into the
// chain): it joins the first ball on its way, on the side it arrives from.
int ForecastShot(const Board& board, int value, int target);

// The best single shot for a ball of `value`: the most balls removed, nearest the path's end
// among equals; score -1 when no ball of the chain can be hit.
struct Choice {
    int score = -1;
    float distance = 0; // of the ball hit: further along is more urgent
    Engine::Vector3 aim;
    int target = -1; // the ball hit
};
Choice BestShot(const Board& board, int value);

// A floor point to shoot at so that the ball misses the whole chain: the free direction with
// the widest berth. Nothing when every direction meets a ball.
std::optional<Engine::Vector3> MissingAim(const Board& board);

// Ways a bot can be set up on the command line; what a bot does not use it ignores.
struct BotSettings {
    std::optional<float> thinkSeconds;    // mean time before a tap
    std::optional<float> aimErrorDegrees; // spread of the aim
};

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

// The bots by name, as the command line offers them.
inline constexpr std::string_view kBotNames[] = {"greedy", "random", "human", "expert"};
// Whether the bot keeps its own time before each tap (the others are held back by the
// session's least time between taps).
bool TakesItsOwnTime(std::string_view name);

// A bot by name; null for an unknown name. `seed` seeds the bot's own random stream.
std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed, const BotSettings& settings = {});

} // namespace Sim
