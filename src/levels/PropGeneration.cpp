/*
 * Turns a level row and the player's record into a wanted number of prop runs per kind.
 * GetInitProp is where the parts meet: it rejects unknown kinds, then locked ones, then weighs the
 * row's chance against the room its ball counts leave. Level and losses are copied at
 * construction, while the table and the row are read through references at every call.
 */
#include "levels/PropGeneration.h"

#include "engine/core/Random.h"

#include <algorithm>

namespace {

bool IsPropKind(int type) {
    return type >= 0 && type < PropGeneration::kPropKinds;
}

} // namespace

PropGeneration::PropGeneration(const CellData& cellData, const CellData::Item& currentItem,
                               const Frame::Player& player)
    : cellData(cellData), currentItem(currentItem), level(player.level), lose(player.lose) {}

bool PropGeneration::JudgeLevel(int type) const {
    // An unknown kind counts as not locked, so a false here does not prove that the kind exists.
    if (!IsPropKind(type)) return false;
    // Indexed by kind, so the order must match the two arrays in Chance.
    const int32_t startLevels[kPropKinds] = {cellData.startFrozenLevel, cellData.startFireLevel,
                                             cellData.startLightLevel, cellData.startArrayLevel,
                                             cellData.startBombLevel};
    return level < startLevels[type];
}

bool PropGeneration::IsLevelLose() const {
    return lose > 4;
}

// The values do not rise with the kind: fire takes 8 and lightning 4.
int32_t PropGeneration::GetItemBallVaule(int type) {
    switch (type) {
    case 0:
        return 2;
    case 1:
        return 8;
    case 2:
        return 4;
    case 3:
        return 32;
    default:
        return 16;
    }
}

int32_t PropGeneration::GetItemCnt(int type) const {
    switch (type) {
    case 0:
        return cellData.forezenNo;
    case 1:
        return cellData.fireNo;
    case 2:
        return cellData.lightingNo;
    case 3:
        return cellData.arrayNo;
    default:
        return cellData.bombNo;
    }
}

int32_t PropGeneration::GetCurrentBallNums(int32_t value) const {
    switch (value) {
    case 2:
        return currentItem.data_2;
    case 4:
        return currentItem.data_4;
    case 8:
        return currentItem.data_8;
    case 16:
        return currentItem.data_16;
    case 32:
        return currentItem.data_32;
    case 64:
        return currentItem.data_64;
    case 128:
        return currentItem.data_128;
    case 256:
        return currentItem.data_256;
    default:
        return currentItem.data_512;
    }
}

// Whole runs only: 11 balls with a run length of 4 give 2. A run length of 0 gives no runs instead
// of dividing by zero.
int32_t PropGeneration::EnablePropNums(int type) const {
    const int32_t runLength = GetItemCnt(type);
    return runLength == 0 ? 0 : GetCurrentBallNums(GetItemBallVaule(type)) / runLength;
}

// Indexes without a range check, so the caller must have ruled out unknown kinds first.
int32_t PropGeneration::Chance(int type) const {
    const CellData::Item& row = currentItem;
    const int32_t chances[kPropKinds] = {row.forezenChance, row.fireChance, row.lightingChance,
                                         row.arrayChance, row.bombChance};
    const int32_t afterLoss[kPropKinds] = {row.forezenChance3, row.fireChance3, row.lightingChance3,
                                           row.arrayChance3, row.bombChance3};
    return IsLevelLose() ? afterLoss[type] : chances[type];
}

int32_t PropGeneration::GetInitProp(int type, Engine::Random& random) const {
    if (!IsPropKind(type)) return 0;
    if (JudgeLevel(type)) return -1;
    const int32_t chance = Chance(type);
    // A chance of 250 asks for 2 runs, but gives 1 if the counts allow only one.
    if (chance >= 101) return std::min(chance / 100, EnablePropNums(type));
    // A chance of 100 passes with every draw, 0 with none. The draw comes before the room check,
    // so it uses up a random number even when no run fits.
    if (random.Range(0, 100) < chance) return EnablePropNums(type) > 0 ? 1 : 0;
    return 0;
}
