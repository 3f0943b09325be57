/*
 * Plays like a person by splitting each tap over several calls. The first call with balls on the
 * board draws a think time and answers nothing; later calls wait until the board's clock reaches
 * it, and then Decide picks a swap or a shot. Whether the bot hurries is settled when the think
 * time is drawn, and holds for the decision that follows.
 */
#include "sim/core/HumanBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Sim {

namespace {

using Engine::Vector3;

constexpr uint64_t kSalt = 0x68756d616e; // "human"

} // namespace

// Rotates the aim about the cannon in the floor plane, keeping its distance and height: an offset
// of (3, 0) in x and z turned by 90 degrees becomes (0, 3).
Vector3 TurnAim(const Board& board, Vector3 aim, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float x = aim.x - board.cannon.x;
    const float z = aim.z - board.cannon.z;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {board.cannon.x + c * x - s * z, aim.y, board.cannon.z + s * x + c * z};
}

float FrontShare(const Board& board) {
    if (board.pathLength <= 0) return 0;
    float front = 0;
    for (const BallView& ball : board.chain)
        front = std::max(front, ball.distance);
    return front / board.pathLength;
}

HumanBot::HumanBot(uint64_t seed, const BotSettings& settings)
    : random(seed, kSalt), thinkSeconds(settings.thinkSeconds.value_or(kThinkSeconds)),
      aimErrorDegrees(settings.aimErrorDegrees.value_or(kAimErrorDegrees)) {}

std::optional<Action> HumanBot::Choose(const Board& board) {
    if (board.chain.empty()) return std::nullopt;
    if (!readyAt) {
        float share = justSwapped ? kAfterSwapThinkShare : 1.0f;
        hurried = FrontShare(board) >= kNearDoorShare && random.Chance(kHurryChance);
        // Taking the smaller share means that a hurry right after a swap does not shorten the time
        // twice.
        if (hurried) share = std::min(share, kHurriedThinkShare);
        readyAt = board.time + random.ThinkTime(thinkSeconds * share);
        return std::nullopt;
    }
    if (board.time < *readyAt) return std::nullopt;
    // Cleared before deciding, so the next call starts a new think time even when Decide answers
    // nothing.
    readyAt.reset();
    return Decide(board);
}

std::optional<Action> HumanBot::Decide(const Board& board) {
    const Choice preview = BestShot(board, board.previewValue);
    // A preview ball that can hit nothing scores -1 but counts as 0 here, so the next ball must
    // itself remove at least kPlainlyBetter balls to be worth a swap.
    if (board.nextValue && !justSwapped && !hurried &&
        BestShot(board, *board.nextValue).score >= std::max(preview.score, 0) + kPlainlyBetter) {
        justSwapped = true;
        return Action{Action::Kind::Swap, {}};
    }
    justSwapped = false;
    Vector3 aim = preview.aim;
    // A shot that eats nothing is sent past the chain if there is a gap. Without one, a score of 0
    // still has a ball to aim at, while -1 has no aim and the bot waits.
    if (preview.score <= 0) {
        if (std::optional<Vector3> miss = MissingAim(board))
            aim = *miss;
        else if (preview.score < 0)
            return std::nullopt;
    }
    const float spread = aimErrorDegrees * (hurried ? kHurriedAimScale : 1.0f);
    return Action{Action::Kind::Shoot, TurnAim(board, aim, random.Normal(spread))};
}

} // namespace Sim
