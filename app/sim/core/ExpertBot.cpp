#include "sim/core/ExpertBot.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "sim/core/HumanBot.h"

namespace Sim {

namespace {

using Engine::Vector3;

constexpr uint64_t kSalt = 0x657870657274; // "expert"
// The second shot is less certain than the first: the chain moves and a new ball comes.
constexpr float kSecondShotWeight = 0.8f;
// A swap costs a tap: it must win by this much.
constexpr float kSwapMargin = 0.5f;
// Among plans that remove as much, eating nearer the door is worth up to this much.
constexpr float kUrgencyWeight = 0.3f;

// A shot the cannon can take: at the ball it hits first, or past the whole chain.
struct Target {
    int ball = -1; // -1: past the chain
    Vector3 aim;
};

std::vector<Target> Targets(const Board& board) {
    std::vector<Target> targets;
    std::vector<bool> seen(board.chain.size(), false);
    for (const BallView& ball : board.chain) {
        const int hit = FirstBallHit(board, ball.position - board.cannon);
        if (hit < 0 || seen[static_cast<size_t>(hit)]) continue;
        seen[static_cast<size_t>(hit)] = true;
        targets.push_back({hit, {ball.position.x, 0, ball.position.z}});
    }
    if (std::optional<Vector3> miss = MissingAim(board)) targets.push_back({-1, *miss});
    return targets;
}

// The chain after a shot of `value` at `ball` (an index into `chain`, whose entries came from
// the board's balls `origins`), and what the shot gained: the balls it removed, as greedy
// counts them (an eat of one ball merges two into one bigger, which is progress), or -1 for a
// ball that only lengthens the chain.
struct AfterShot {
    std::vector<int> values;
    std::vector<int> origins;
    int gain = 0;
};

AfterShot Shoot(const Board& board, const std::vector<int>& values, const std::vector<int>& origins, int ball,
                int value) {
    const size_t index = static_cast<size_t>(ball);
    const int target = values[index];
    if (IsPropValue(target)) {
        // The shot ball is spent on the prop's effect: lightning strikes every ball of the
        // shot's value, the bomb three balls on each side; the other props only go themselves.
        const int base = target - 1;
        std::vector<bool> gone(values.size(), false);
        gone[index] = true;
        if (base == 4 || base == 128)
            for (size_t i = 0; i < values.size(); ++i)
                gone[i] = gone[i] || values[i] == value;
        if (base == 16 || base == 512)
            for (size_t i = index >= 3 ? index - 3 : 0; i < std::min(values.size(), index + 4); ++i)
                gone[i] = true;
        AfterShot after;
        for (size_t i = 0; i < values.size(); ++i) {
            if (gone[i]) {
                ++after.gain;
                continue;
            }
            after.values.push_back(values[i]);
            after.origins.push_back(origins[i]);
        }
        return after;
    }
    const bool ahead = JoinsAhead(board.chain[static_cast<size_t>(origins[index])], board.cannon);
    const EatOutcome eat = SimulateEat(values, index + (ahead ? 1 : 0), value, board.rules);
    AfterShot after{eat.values, {}, eat.removed > 0 ? eat.removed : -1};
    for (int origin : eat.origins)
        after.origins.push_back(origin < 0 ? -1 : origins[static_cast<size_t>(origin)]);
    return after;
}

// The most one shot of `value` at one of `targets`, in a chain
// that has changed since the targets were found.
int BestFollowUp(const Board& board, const AfterShot& chain, const std::vector<Target>& targets, int value) {
    int best = 0; // a shot past the chain changes nothing
    for (const Target& target : targets) {
        if (target.ball < 0) continue;
        const auto at = std::find(chain.origins.begin(), chain.origins.end(), target.ball);
        if (at == chain.origins.end()) continue;
        const int index = static_cast<int>(at - chain.origins.begin());
        best = std::max(best, Shoot(board, chain.values, chain.origins, index, value).gain);
    }
    return best;
}

struct Plan {
    float worth = -std::numeric_limits<float>::max();
    Vector3 aim;
};

// The best plan that shoots `first` now and `second` after it.
Plan BestPlan(const Board& board, const std::vector<Target>& targets, int first, std::optional<int> second) {
    std::vector<int> values;
    std::vector<int> origins;
    for (size_t i = 0; i < board.chain.size(); ++i) {
        values.push_back(board.chain[i].value);
        origins.push_back(static_cast<int>(i));
    }
    Plan best;
    for (const Target& target : targets) {
        float worth = 0;
        if (target.ball >= 0) {
            const AfterShot after = Shoot(board, values, origins, target.ball, first);
            worth = static_cast<float>(after.gain);
            if (second)
                worth += kSecondShotWeight * static_cast<float>(BestFollowUp(board, after, targets, *second));
            if (after.gain > 0 && board.pathLength > 0)
                worth += kUrgencyWeight * board.chain[static_cast<size_t>(target.ball)].distance /
                         board.pathLength;
        } else if (second) {
            AfterShot unchanged{values, origins, 0};
            worth = kSecondShotWeight * static_cast<float>(BestFollowUp(board, unchanged, targets, *second));
        }
        if (worth > best.worth) best = {worth, target.aim};
    }
    return best;
}

} // namespace

std::optional<Action> PlanTwoShots(const Board& board, bool maySwap) {
    if (board.chain.empty()) return std::nullopt;
    const std::vector<Target> targets = Targets(board);
    if (targets.empty()) return std::nullopt;
    const Plan keep = BestPlan(board, targets, board.previewValue, board.nextValue);
    if (maySwap && board.nextValue) {
        const Plan swapped = BestPlan(board, targets, *board.nextValue, board.previewValue);
        if (swapped.worth > keep.worth + kSwapMargin) return Action{Action::Kind::Swap, {}};
    }
    return Action{Action::Kind::Shoot, keep.aim};
}

ExpertBot::ExpertBot(uint64_t seed, const BotSettings& settings)
    : random(seed, kSalt), thinkSeconds(settings.thinkSeconds.value_or(kThinkSeconds)),
      aimErrorDegrees(settings.aimErrorDegrees.value_or(0.0f)) {}

std::optional<Action> ExpertBot::Choose(const Board& board) {
    if (board.chain.empty()) return std::nullopt;
    if (!readyAt) {
        readyAt = board.time + thinkSeconds;
        return std::nullopt;
    }
    if (board.time < *readyAt) return std::nullopt;
    readyAt.reset();
    std::optional<Action> action = PlanTwoShots(board, !justSwapped);
    justSwapped = action && action->kind == Action::Kind::Swap;
    if (action && action->kind == Action::Kind::Shoot && aimErrorDegrees > 0)
        action->aim = TurnAim(board, action->aim, random.Normal(aimErrorDegrees));
    return action;
}

} // namespace Sim
