#include "levels/LoadCellData.h"

bool LoadCellData::IsOutOfNum() {
    canWin = getCurrent >= static_cast<int32_t>(ballValues.size());
    return canWin;
}
