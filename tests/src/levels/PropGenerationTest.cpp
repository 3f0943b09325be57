#include "levels/PropGeneration.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

// One frozen case: frozen runs are made of balls of value 2, counted in data_2.
struct WantedCase {
    int32_t startLevel;
    int32_t lose;
    int32_t chance;
    int32_t chance3;
    int32_t countOfBase;
    int32_t runLength;
    int32_t wanted;
};

TEST(PropGenerationTest, WantedRunsFollowLockChanceAfterLossChanceAndCap) {
    const WantedCase cases[] = {
        {6, 0, 100, 75, 8, 4, -1},    // below the start level
        {99, 9, 300, 300, 40, 4, -1}, // far below, whatever else holds
        {5, 0, 100, 75, 8, 4, 1},     // exactly at the start level
        {1, 0, 100, 75, 3, 4, 0},     // too few balls for one run
        {1, 5, 100, 0, 8, 4, 0},      // five losses: the after-loss chance applies
        {1, 4, 0, 100, 8, 4, 0},      // four losses: not yet
        {1, 5, 100, 300, 12, 4, 3},   // after-loss chance of 300
        {1, 0, 250, 75, 20, 4, 2},    // 250 asks for two runs
        {1, 0, 250, 75, 4, 4, 1},     // ... capped by the balls
        {1, 0, 0, 75, 8, 4, 0},       // no chance
        {1, 0, 100, 75, 9, 3, 1},     // a chance of 100 never asks for more than one
    };
    for (const WantedCase& c : cases) {
        CellData table;
        table.startFrozenLevel = c.startLevel;
        table.forezenNo = c.runLength;
        CellData::Item row;
        row.forezenChance = c.chance;
        row.forezenChance3 = c.chance3;
        row.data_2 = c.countOfBase;
        Frame::Player player;
        player.level = 5;
        player.lose = c.lose;
        Engine::Random random(3);
        const PropGeneration props(table, row, player);
        EXPECT_EQ(props.GetInitProp(0, random), c.wanted)
            << "start " << c.startLevel << ", lose " << c.lose << ", chance " << c.chance << "/" << c.chance3
            << ", count " << c.countOfBase << ", run " << c.runLength;
        EXPECT_EQ(props.JudgeLevel(0), c.wanted == -1);
    }
}

TEST(PropGenerationTest, EachKindReadsItsOwnColumns) {
    CellData table;
    table.startFrozenLevel = 1;
    table.startFireLevel = 2;
    table.startLightLevel = 3;
    table.startArrayLevel = 4;
    table.startBombLevel = 5;
    table.forezenNo = 2;
    table.fireNo = 3;
    table.lightingNo = 4;
    table.arrayNo = 5;
    table.bombNo = 6;
    CellData::Item row;
    row.data_2 = 20;  // frozen: 10 runs
    row.data_8 = 21;  // fire: 7
    row.data_4 = 24;  // lightning: 6
    row.data_32 = 25; // array: 5
    row.data_16 = 30; // bomb: 5
    row.data_512 = 7;
    Frame::Player player;
    player.level = 3;
    const PropGeneration props(table, row, player);

    const int32_t base[] = {2, 8, 4, 32, 16};
    const int32_t runs[] = {10, 7, 6, 5, 5};
    const bool locked[] = {false, false, false, true, true};
    for (int type = 0; type < PropGeneration::kPropKinds; ++type) {
        EXPECT_EQ(PropGeneration::GetItemBallVaule(type), base[type]) << type;
        EXPECT_EQ(props.EnablePropNums(type), runs[type]) << type;
        EXPECT_EQ(props.JudgeLevel(type), locked[type]) << type;
    }
    // Anything outside the five kinds reads as bomb, or as not a kind at all.
    EXPECT_EQ(PropGeneration::GetItemBallVaule(7), 16);
    EXPECT_EQ(props.GetItemCnt(-1), 6);
    EXPECT_EQ(props.GetCurrentBallNums(1024), 7);
    EXPECT_FALSE(props.JudgeLevel(5));
    Engine::Random random(1);
    EXPECT_EQ(props.GetInitProp(5, random), 0);
}

TEST(PropGenerationTest, AChanceOfFiftyAsksForARunAboutHalfTheTime) {
    CellData table;
    CellData::Item row;
    row.data_2 = 8;
    row.forezenChance = 50;
    const PropGeneration props(table, row, Frame::Player{});
    Engine::Random random(11);
    int runs = 0;
    for (int start = 0; start < 2000; ++start)
        runs += props.GetInitProp(0, random);
    EXPECT_GT(runs, 850);
    EXPECT_LT(runs, 1150);
}

TEST(PropGenerationTest, ChancesAboveOneHundredDrawNothing) {
    CellData table;
    CellData::Item row;
    row.data_2 = 8;
    row.forezenChance = 200;
    const PropGeneration props(table, row, Frame::Player{});
    Engine::Random random(5);
    Engine::Random untouched(5);
    EXPECT_EQ(props.GetInitProp(0, random), 2);
    EXPECT_EQ(random.NextUInt(), untouched.NextUInt());
}

} // namespace
