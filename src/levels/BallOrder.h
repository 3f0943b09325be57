#pragma once
// The order of ball values a level deals, generated afresh at every level start.
//
// The order holds exactly the level's counts, shuffled, then reworked so that every unlocked
// prop kind has the number of prop runs it wants (PropGeneration): a prop run of a kind is a
// maximal run of at least its run length of entries equal to its base value, followed by an
// entry of another value (a run that ends the list does not count). Up to 13 shuffles are
// tried; the last two tries keep their list, so when all are rejected the order is the
// twelfth try's list as reworked by the thirteenth.
//
// Orders of more than CellData::kMaxLevelBalls balls, longer than any level deals, rework a
// rejected try again (up to kRepairPasses times over every kind) before it counts as
// rejected: so many runs are broken in a long list that nearly every try had some left over.
// A level's order is never reworked so, and stays as it always was.
//
// Counting runs uses the table's run lengths; forming and breaking runs use the chain
// manager's copy of them, which the level start sets from the table only after generating.
//
// Use: build one per level start, call CalBallsOrder(), and take ballValues and totalAmount.
//   BallOrder order(cellData, currentItem, player, chainRunLengths, Engine::Random::Gameplay());
#include "frame/JsonData.h"
#include "levels/CellData.h"
#include "levels/PropGeneration.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {
class Random;
}

class BallOrder {
public:
    static constexpr int kTries = 13;
    static constexpr int kRepairPasses = 16;
    // Run lengths by prop kind, as the chain manager holds them (NodeManager::forezenNo …).
    using RunLengths = std::array<int32_t, PropGeneration::kPropKinds>;

    // Keeps references to the table, the row and the random stream; they must outlive it.
    BallOrder(const CellData& cellData, const CellData::Item& currentItem, const Frame::Player& player,
              RunLengths chainRunLengths, Engine::Random& random);

    // Fills ballValues and totalAmount and leaves ballArray empty. Random draws, in order: one
    // per kind whose chance is 100 or less (unlocked kinds only), then each try's shuffle.
    void CalBallsOrder();

    // The number of prop runs of the kind in ballArray.
    int32_t GetProbNum(int type) const;
    // Gathers the first occurrences of the kind's base value into one run where the first of
    // them stands.
    void FormAPorp(int type);
    // Breaks the first prop run of the kind by exchanging its second-to-last place within the
    // run length with the entry that follows the run.
    void UpsetAPorp(int type);
    // UpsetAPorp `times` times in a row, each call starting where the last one may.
    void UpsetPorps(int type, int32_t times);
    // Copies the first totalAmount entries of ballArray into ballValues; an entry that
    // ballArray lacks is skipped and logged as "RandOutOfRange:T,length".
    void FillBallValues();

    const PropGeneration& Props() const { return props; }

    std::vector<int32_t> ballValues; // the level's values in dealing order
    std::vector<int32_t> ballArray;  // work list of the tries
    int32_t totalAmount = 0;         // number of balls of the level

    // What the last CalBallsOrder() did: the wanted runs by kind, how many shuffles it tried
    // and whether one was accepted (also when every kind is locked and the first is taken).
    std::array<int32_t, PropGeneration::kPropKinds> wantedRuns{};
    int32_t triesMade = 0;
    bool accepted = false;
    // Passes of the rework of long orders over all their tries (0 for a level's order).
    int32_t repairPasses = 0;

private:
    std::vector<int32_t> BaseList() const;
    void AppendShuffled(const std::vector<int32_t>& baseList);
    bool AllLocked() const;
    // Forms or breaks runs of one unlocked kind towards `wanted` runs.
    void MakeRuns(int type, int32_t wanted);
    bool HasWantedRuns() const;
    // Reworks a long order's rejected try until it has the wanted runs; false if it never does.
    bool Repair();
    int32_t ChainRunLength(int type) const;
    // UpsetAPorp for calls in a row with no other change between them: `resume` (0 at first)
    // carries where the next call may start looking.
    void UpsetAPorp(int type, size_t& resume);

    const CellData& cellData;
    int32_t playerLevel;
    PropGeneration props;
    RunLengths chainRunLengths;
    Engine::Random& random;
};
