#pragma once
// A strong player. It plans two shots ahead: the ball in the cannon and the next one, in either
// order (swapping first), each at any ball it can hit or past the chain, and works out on a
// copy of the chain's values what each pair of shots removes (EatModel.h). It takes the plan
// that shortens the chain most, the first shot counting fully and the second a little less,
// and prefers eating near the door. A short, steady think time before each tap; its aim is
// true unless an aim error is set.
#include <cstdint>
#include <optional>

#include "sim/core/BotRandom.h"
#include "sim/core/Bots.h"

namespace Sim {

class ExpertBot : public Bot {
public:
    static constexpr float kThinkSeconds = 0.3f;

    ExpertBot(uint64_t seed, const BotSettings& settings);
    std::optional<Action> Choose(const Board& board) override;

private:
    BotRandom random;
    float thinkSeconds;
    float aimErrorDegrees;
    std::optional<float> readyAt;
    bool justSwapped = false;
};

// What the expert would do on this board, with no time taken: the first tap of its best plan.
std::optional<Action> PlanTwoShots(const Board& board, bool maySwap);

} // namespace Sim
