/*
 * Chooses shots by forecasting them on the flat x/z plane. For each ball aimed at, BestShot asks
 * FirstBallHit which ball the shot would really meet and ForecastShot what that would take out,
 * either by the prop estimate or by PredictEat on the values with the shot inserted. GreedyBot
 * compares its two waiting balls this way and turns to MissingAim when nothing scores; RandomBot
 * aims at any ball. MakeBot turns a name into a bot.
 */
#include "sim/core/Bots.h"

#include "sim/core/ExpertBot.h"
#include "sim/core/HumanBot.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace Sim {

namespace {

using Engine::Vector3;

// Centre distance at which a flying shot ball meets a chain ball.
constexpr float kContactDistance = 0.5f;
// How far from the cannon a shot that is meant to miss is aimed: past the cannon's own
// collider, well inside the floor.
constexpr float kPastTheCannon = 1.2f;
// One direction every 5 degrees.
constexpr int kMissDirections = 72;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

} // namespace

// Only the sign along the stronger axis of the ball's direction counts. A ball at x 3 heading
// towards +x, shot at from x 0, is met on its rear side, so the shot joins behind it.
bool JoinsAhead(const BallView& ball, Vector3 from) {
    const Vector3 toShot = Flat(from - ball.position).Normalized() * kContactDistance;
    const Vector3& dir = ball.direction;
    if (std::fabs(dir.x) >= std::fabs(dir.z)) return dir.x > 0 ? toShot.x > 0 : toShot.x < 0;
    return dir.z > 0 ? toShot.z > 0 : toShot.z < 0;
}

namespace {

// What a prop ball's effect takes out of the chain, roughly: lightning every ball of the shot's
// value, the bomb up to three balls on each side; the other props only remove themselves.
int ForecastProp(const Board& board, int propValue, int shotValue, int target) {
    // Prop values lie one above their base, so 5 and 129 strike by value here, and 17 and 513 are
    // bombs.
    const int base = propValue - 1;
    const int last = static_cast<int>(board.chain.size()) - 1;
    if (base == 4 || base == 128) {
        int struck = 0;
        for (const BallView& ball : board.chain)
            struck += ball.value == shotValue;
        return struck + 1;
    }
    // Fewer balls go near the ends: in a chain of 10, a bomb at index 1 takes 1 before it, 3 after
    // it and itself, 5 in all.
    if (base == 16 || base == 512) return std::min(target, 3) + std::min(last - target, 3) + 1;
    return 1;
}

} // namespace

Choice BestShot(const Board& board, int value) {
    Choice best;
    for (const BallView& target : board.chain) {
        // The ball hit can be another one standing in the way. The score and distance are then
        // those of the ball hit, while the aim stays on the target.
        const int hit = FirstBallHit(board, target.position - board.cannon);
        if (hit < 0) continue;
        const int score = ForecastShot(board, value, hit);
        const float distance = board.chain[static_cast<size_t>(hit)].distance;
        // Equal scores go to the ball furthest along the path, the one closest to losing the
        // level.
        if (score > best.score || (score == best.score && distance > best.distance))
            best = {score, distance, Flat(target.position), hit};
    }
    return best;
}

std::optional<Vector3> MissingAim(const Board& board) {
    std::optional<Vector3> aim;
    float widest = 0;
    for (int i = 0; i < kMissDirections; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kMissDirections;
        const Vector3 direction{std::cos(angle), 0, std::sin(angle)};
        float berth = std::numeric_limits<float>::max();
        for (const BallView& ball : board.chain) {
            const Vector3 offset = Flat(ball.position - board.cannon);
            const float along = Vector3::Dot(offset, direction);
            // Balls behind the cannon cannot be hit in this direction, so they do not narrow it.
            if (along > 0) berth = std::min(berth, (offset - direction * along).Magnitude());
        }
        // A direction with no ball ahead keeps the largest float as its berth, and the first such
        // one wins. When every direction comes within contact distance, the result stays empty.
        if (berth > kContactDistance && berth > widest) {
            widest = berth;
            aim = Flat(board.cannon) + direction * kPastTheCannon;
        }
    }
    return aim;
}

int FirstBallHit(const Board& board, Vector3 direction) {
    const Vector3 along = Flat(direction).Normalized();
    if (along.SqrMagnitude() == 0) return -1;
    int first = -1;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < board.chain.size(); ++i) {
        const Vector3 offset = Flat(board.chain[i].position - board.cannon);
        const float ahead = Vector3::Dot(offset, along);
        const float missBy = (offset - along * ahead).SqrMagnitude();
        // Also keeps the square root below from a negative argument.
        if (ahead <= 0 || missBy >= kContactDistance * kContactDistance) continue;
        // Contact comes before the closest point: a ball 3 ahead and 0.3 to the side is met at 3 -
        // 0.4 = 2.6.
        const float entry = ahead - std::sqrt(kContactDistance * kContactDistance - missBy);
        if (entry < nearest) {
            nearest = entry;
            first = static_cast<int>(i);
        }
    }
    return first;
}

int ForecastShot(const Board& board, int value, int target) {
    const BallView& ball = board.chain.at(static_cast<size_t>(target));
    if (IsPropValue(ball.value)) return ForecastProp(board, ball.value, value, target);
    std::vector<int> values;
    for (const BallView& each : board.chain)
        values.push_back(each.value);
    return PredictEat(std::move(values), InsertionIndex(board, target), value, board.rules);
}

// The chain runs from the path's start to its end, so joining ahead of ball 4 means index 5 and
// joining behind it index 4, which pushes that ball up. A target outside the chain throws.
size_t InsertionIndex(const Board& board, int target) {
    const BallView& ball = board.chain.at(static_cast<size_t>(target));
    return static_cast<size_t>(target) + (JoinsAhead(ball, board.cannon) ? 1 : 0);
}

std::optional<Action> GreedyBot::Choose(const Board& board) {
    if (board.chain.empty()) return std::nullopt;
    const Choice preview = BestShot(board, board.previewValue);
    // `justSwapped` bars a second swap in a row, so after a swap the bot goes on to shoot or pass
    // instead of exchanging the two balls again.
    if (board.nextValue && !justSwapped && BestShot(board, *board.nextValue).score > preview.score) {
        justSwapped = true;
        return Action{Action::Kind::Swap, {}};
    }
    justSwapped = false;
    if (preview.score > 0) return Action{Action::Kind::Shoot, preview.aim};
    // A shot that takes nothing out would lengthen the chain, so missing on purpose comes first; a
    // scoreless hit is used only when no direction is free.
    if (std::optional<Vector3> miss = MissingAim(board)) return Action{Action::Kind::Shoot, *miss};
    if (preview.score >= 0) return Action{Action::Kind::Shoot, preview.aim};
    return std::nullopt;
}

std::optional<Action> RandomBot::Choose(const Board& board) {
    if (board.chain.empty()) return std::nullopt;
    const int pick = random.Range(0, static_cast<int>(board.chain.size()));
    return Action{Action::Kind::Shoot, Flat(board.chain[static_cast<size_t>(pick)].position)};
}

// These names must match the ones MakeBot gives to HumanBot and ExpertBot.
bool TakesItsOwnTime(std::string_view name) {
    return name == "human" || name == "expert";
}

std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed, const BotSettings& settings) {
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "random") return std::make_unique<RandomBot>(seed);
    if (name == "human") return std::make_unique<HumanBot>(seed, settings);
    if (name == "expert") return std::make_unique<ExpertBot>(seed, settings);
    // An unknown name is no error here; RunBalance tests for null and rejects the option.
    return nullptr;
}

} // namespace Sim
