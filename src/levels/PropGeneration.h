#pragma once
// How many prop runs each prop kind wants in a level's ball order.
//
// A prop run is a run of equal balls of a kind's base value that the player can eat in one
// shot to make a prop ball. A kind is locked below its start level; otherwise the row's chance
// decides, capped by what the row's counts of the base value allow. After more than four
// losses the row's after-loss chances replace the normal ones.
//
// Prop kinds: 0 frozen, 1 fire, 2 lightning, 3 array, 4 bomb.
#include "frame/JsonData.h"
#include "levels/CellData.h"

#include <cstdint>

namespace Engine {
class Random;
}

class PropGeneration {
public:
    static constexpr int kPropKinds = 5;

    // Keeps references to the table and the row; they must outlive this object.
    PropGeneration(const CellData& cellData, const CellData::Item& currentItem, const Frame::Player& player);

    // True while the kind is locked: the player's level is below its start level. False for a
    // kind outside 0 … 4.
    bool JudgeLevel(int type) const;
    // True once the player has lost more than four times.
    bool IsLevelLose() const;

    // The base value of a kind's prop runs: 2, 8, 4, 32, 16 (16 for any other kind).
    static int32_t GetItemBallVaule(int type);
    // The table's run length of a kind (bombNo for any other kind).
    int32_t GetItemCnt(int type) const;
    // The row's count of balls of `value` as stored (data_512 for any value not dealt).
    int32_t GetCurrentBallNums(int32_t value) const;

    // How many prop runs the row's count of the kind's base value allows.
    int32_t EnablePropNums(int type) const;
    // The wanted number of prop runs: -1 while locked, else 0 or more. Chances up to 100 draw
    // one number from 0 … 99; larger chances ask for chance / 100 runs without a draw.
    // 0 for a kind outside 0 … 4.
    int32_t GetInitProp(int type, Engine::Random& random) const;

private:
    int32_t Chance(int type) const;

    const CellData& cellData;
    const CellData::Item& currentItem;
    int32_t level;
    int32_t lose;
};
