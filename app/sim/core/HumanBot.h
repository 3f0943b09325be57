#pragma once
// A bot that plays like a person. Before each tap it thinks for a while (a skewed draw around
// the mean think time); it picks the shot that eats most, as greedy does, but its hand is not
// steady: the shot leaves at an angle off the one it meant, drawn from a normal distribution.
// It swaps only when the next ball plainly fits better, and when the chain's front nears the
// door it sometimes hurries: a quicker, sloppier shot.
#include <cstdint>
#include <optional>

#include "sim/core/BotRandom.h"
#include "sim/core/Bots.h"

namespace Sim {

class HumanBot : public Bot {
public:
    static constexpr float kThinkSeconds = 0.8f;
    static constexpr float kAimErrorDegrees = 2.0f;
    // A swap is worth it when the next ball removes this many balls more.
    static constexpr int kPlainlyBetter = 2;
    // The front is near the door past this share of the gutter; then a shot is hurried with
    // this chance, thinking this share of the usual time with this much more aim error.
    static constexpr float kNearDoorShare = 0.8f;
    static constexpr float kHurryChance = 0.5f;
    static constexpr float kHurriedThinkShare = 0.35f;
    static constexpr float kHurriedAimScale = 1.75f;
    // After a swap the shot follows quickly: this share of the usual think time.
    static constexpr float kAfterSwapThinkShare = 0.4f;

    HumanBot(uint64_t seed, const BotSettings& settings);
    std::optional<Action> Choose(const Board& board) override;

private:
    std::optional<Action> Decide(const Board& board);

    BotRandom random;
    float thinkSeconds;
    float aimErrorDegrees;
    std::optional<float> readyAt; // game time of the planned tap
    bool hurried = false;
    bool justSwapped = false;
};

// `aim` turned about the cannon by `degrees` in the floor plane.
Engine::Vector3 TurnAim(const Board& board, Engine::Vector3 aim, float degrees);
// How far the chain's front has come along the gutter, 0 to 1; 0 without a gutter length.
float FrontShare(const Board& board);

} // namespace Sim
