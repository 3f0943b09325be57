#pragma once
// The level loader: runs a level from start to end and deals its ball values to the spawner.
//
// For now it holds the level's ball values and answers whether every one has been dealt.
#include <cstdint>
#include <vector>

#include "core/SceneInstance.h"
#include "engine/scene/Component.h"

class LoadCellData : public Engine::Behaviour<LoadCellData> {
public:
    // The single loader: the first one created.
    static LoadCellData* Instance() { return instance.Get(); }

    // The level's ball values in dealing order, and the index of the next one to deal.
    std::vector<int32_t> ballValues;
    int32_t getCurrent = 0;
    // True once every value has been dealt.
    bool canWin = false;

    void Awake() override { instance.Claim(this); }

    // True when every value has been dealt; the answer is also kept in canWin.
    bool IsOutOfNum();
    bool GetCanDie() const { return canWin; }

private:
    static inline SceneInstance<LoadCellData> instance;
};
