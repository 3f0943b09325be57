#include "levels/BallOrder.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

using List = std::vector<int32_t>;

constexpr int kFrozen = 0, kFire = 1, kLightning = 2, kArray = 3, kBomb = 4;

// A one-row table with every prop kind locked until a test unlocks it.
class BallOrderTest : public ::testing::Test {
protected:
    BallOrderTest() {
        table.m_Items.resize(1);
        for (int type = 0; type < PropGeneration::kPropKinds; ++type)
            Unlock(type, false);
    }

    CellData::Item& Row() { return table.m_Items.back(); }
    void Unlock(int type, bool unlocked = true) {
        int32_t* startLevels[] = {&table.startFrozenLevel, &table.startFireLevel, &table.startLightLevel,
                                  &table.startArrayLevel, &table.startBombLevel};
        *startLevels[type] = unlocked ? 1 : 99;
    }
    BallOrder Order() { return BallOrder(table, Row(), player, chainRuns, random); }
    // The order of the last row for one seed.
    BallOrder Generate(uint64_t seed) {
        random.SetSeed(seed);
        BallOrder order = Order();
        order.CalBallsOrder();
        return order;
    }
    // Prop runs of a kind in a finished order, counted as the generator counts them.
    int32_t RunsIn(const BallOrder& order, int type) {
        BallOrder counter = Order();
        counter.ballArray = order.ballValues;
        return counter.GetProbNum(type);
    }

    CellData table;
    Frame::Player player;
    BallOrder::RunLengths chainRuns{4, 4, 4, 4, 4};
    Engine::Random random{1};
};

struct ListCase {
    int type;
    List before;
    List after;
};

TEST_F(BallOrderTest, FormingGathersTheFirstOccurrencesIntoOneRun) {
    const List spread = {2, 5, 2, 7, 2, 9, 2, 4, 2, 6, 2, 3, 2, 8, 2, 10};
    const List gathered = {2, 2, 2, 2, 5, 9, 7, 4, 2, 6, 2, 3, 2, 8, 2, 10};
    const ListCase cases[] = {
        {kFrozen, {2, 5, 2, 2, 7, 2, 2}, {2, 2, 2, 2, 7, 5, 2}},
        {kFrozen, {4, 2, 4, 2, 2, 4, 2, 8}, {4, 2, 2, 2, 2, 4, 4, 8}},
        {kFrozen, {2, 2, 2, 2, 5, 2, 8}, {2, 2, 2, 2, 5, 2, 8}}, // already together: unchanged
        // Once four are seen, the pair just recorded is let go and a later occurrence taken.
        {kFrozen, {2, 2, 5, 2, 2, 2, 8}, {2, 2, 2, 2, 2, 5, 8}},
        {kFrozen, {5, 2, 7}, {5, 2, 7}}, // a single occurrence
        {kFrozen, spread, gathered},
        {kFrozen, gathered, gathered}, // forming again gathers the same occurrences
        {kFire, {8, 2, 8, 8, 4, 8}, {8, 8, 8, 8, 4, 2}},
    };
    for (const ListCase& c : cases) {
        BallOrder order = Order();
        order.ballArray = c.before;
        order.FormAPorp(c.type);
        EXPECT_EQ(order.ballArray, c.after) << ::testing::PrintToString(c.before);
    }
}

TEST_F(BallOrderTest, BreakingSplitsTheFirstPropRun) {
    const ListCase cases[] = {
        {kFrozen, {2, 2, 2, 2, 8}, {2, 2, 8, 2, 2}},
        // The tail joins the next run, which is again a prop run.
        {kFrozen, {8, 2, 2, 2, 2, 8, 2, 2, 8}, {8, 2, 2, 8, 2, 2, 2, 2, 8}},
        {kFrozen, {2, 2, 2, 5, 2, 2, 2, 2, 2, 5}, {2, 2, 2, 5, 2, 2, 5, 2, 2, 2}},
        {kFrozen, {8, 2, 2, 2, 2}, {8, 2, 2, 2, 2}}, // a run that ends the list is no prop run
        {kBomb, {16, 16, 16, 16, 2, 2, 2, 2, 8}, {16, 16, 2, 16, 16, 2, 2, 2, 8}},
    };
    for (const ListCase& c : cases) {
        BallOrder order = Order();
        order.ballArray = c.before;
        order.UpsetAPorp(c.type);
        EXPECT_EQ(order.ballArray, c.after) << ::testing::PrintToString(c.before);
    }
}

// Breaking every prop run (as a level that wants none does) gives the same list as breaking
// them one at a time from the start, on lists full of runs of every length.
TEST_F(BallOrderTest, BreakingAllRunsMatchesBreakingTheFirstRunAgainAndAgain) {
    for (int32_t runLength : {0, 1, 2, 3, 4}) {
        chainRuns[kFrozen] = runLength;
        Engine::Random lists(static_cast<uint64_t>(runLength));
        for (int trial = 0; trial < 20; ++trial) {
            List list;
            while (list.size() < 300) {
                const int32_t value = lists.Range(0, 3) == 0 ? 4 : 2;
                list.insert(list.end(), static_cast<size_t>(lists.Range(1, 7)), value);
            }
            BallOrder once = Order();
            once.ballArray = list;
            const int32_t times = once.GetProbNum(kFrozen) + 2;
            BallOrder repeated = Order();
            repeated.ballArray = list;
            for (int32_t i = 0; i < times; ++i)
                repeated.UpsetAPorp(kFrozen);
            once.UpsetPorps(kFrozen, times);
            ASSERT_EQ(once.ballArray, repeated.ballArray) << "run length " << runLength;
        }
    }
}

TEST_F(BallOrderTest, CountsOnlyRunsThatAnotherValueFollows) {
    const struct {
        int type;
        List list;
        int32_t runs;
    } cases[] = {
        {kFrozen, {}, 0},
        {kFrozen, {2, 2, 2, 2}, 0},
        {kFrozen, {2, 2, 2, 2, 8}, 1},
        {kFrozen, {2, 2, 2, 8}, 0},
        {kFrozen, {2, 2, 2, 2, 2, 8, 2, 2, 2, 2, 4, 2}, 2},
        {kFrozen, {4, 4, 4, 4, 8}, 0},
        {kLightning, {4, 4, 4, 4, 8}, 1},
        {kArray, {32, 32, 32, 32, 64, 32}, 1},
    };
    for (const auto& c : cases) {
        BallOrder order = Order();
        order.ballArray = c.list;
        EXPECT_EQ(order.GetProbNum(c.type), c.runs) << c.type << " " << ::testing::PrintToString(c.list);
    }
}

TEST_F(BallOrderTest, CountingUsesTheTablesRunLengthFormingAndBreakingTheChainManagers) {
    table.forezenNo = 3;
    BallOrder order = Order();
    order.ballArray = {2, 2, 2, 8};
    EXPECT_EQ(order.GetProbNum(kFrozen), 1);
    order.UpsetAPorp(kFrozen); // no run of four to break
    EXPECT_EQ(order.ballArray, (List{2, 2, 2, 8}));
    order.ballArray = {2, 5, 2, 2, 7, 2};
    order.FormAPorp(kFrozen); // gathers four, not three
    EXPECT_EQ(order.ballArray, (List{2, 2, 2, 2, 7, 5}));
}

TEST_F(BallOrderTest, TheOrderHoldsExactlyTheLevelsCountsAndTheWantedRuns) {
    Row().data_2 = 14;
    Row().data_4 = 12;
    Row().data_8 = 10;
    Row().data_16 = 8;
    Row().data_32 = 8;
    Row().data_64 = 4;
    Row().data_128 = 2;
    Row().data_256 = 1;
    Row().data_512 = 1;
    for (int type = 0; type < PropGeneration::kPropKinds; ++type)
        Unlock(type);
    Row().forezenChance = 100; // one run
    Row().fireChance = 0;      // none
    Row().lightingChance = 100;
    Row().arrayChance = 100;
    Row().bombChance = 50;
    Unlock(kArray, false); // locked: left as the shuffle leaves it

    const std::map<int32_t, int> counts = {{2, 14}, {4, 12},  {8, 10},  {16, 8}, {32, 8},
                                           {64, 4}, {128, 2}, {256, 1}, {512, 1}};
    int acceptedOrders = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        const BallOrder order = Generate(seed);
        ASSERT_EQ(order.totalAmount, 60);
        ASSERT_EQ(order.ballValues.size(), 60u);
        EXPECT_TRUE(order.ballArray.empty());
        std::map<int32_t, int> dealt;
        for (int32_t value : order.ballValues)
            ++dealt[value];
        // Only a thirteenth try, which works over two shuffles, can move values between them.
        if (order.triesMade < BallOrder::kTries) {
            EXPECT_EQ(dealt, counts) << "seed " << seed;
        }
        EXPECT_EQ(order.wantedRuns[kArray], -1);
        EXPECT_EQ(order.repairPasses, 0) << "seed " << seed; // a level's order is never reworked
        if (!order.accepted || order.triesMade == BallOrder::kTries) continue;
        ++acceptedOrders;
        EXPECT_EQ(RunsIn(order, kFrozen), 1) << "seed " << seed;
        EXPECT_EQ(RunsIn(order, kFire), 0) << "seed " << seed;
        EXPECT_EQ(RunsIn(order, kLightning), 1) << "seed " << seed;
        EXPECT_EQ(RunsIn(order, kBomb), order.wantedRuns[kBomb]) << "seed " << seed;
    }
    EXPECT_GT(acceptedOrders, 150);
}

TEST_F(BallOrderTest, UnwantedRunsAreBrokenUnlessTheyEndTheList) {
    Row().data_2 = 4;
    Row().data_8 = 1;
    Unlock(kFrozen);
    const auto ordersSeen = [&](int32_t chance) {
        Row().forezenChance = chance;
        std::set<List> seen;
        for (uint64_t seed = 1; seed <= 100; ++seed) {
            const BallOrder order = Generate(seed);
            if (order.accepted) seen.insert(order.ballValues);
        }
        return seen;
    };
    const std::set<List> noneWanted = ordersSeen(0);
    EXPECT_FALSE(noneWanted.count({2, 2, 2, 2, 8}));
    EXPECT_TRUE(noneWanted.count({2, 2, 8, 2, 2}));
    EXPECT_TRUE(noneWanted.count({8, 2, 2, 2, 2})); // ends the list: no prop run, left alone
    EXPECT_EQ(ordersSeen(100), (std::set<List>{{2, 2, 2, 2, 8}}));
}

TEST_F(BallOrderTest, EachTryDrawsOneShuffleAndTheLastTwoKeepTheirList) {
    const struct {
        const char* name;
        int32_t data_2, data_4;
        bool frozenUnlocked;
        int32_t chance;
        int chanceDraws;
        int tries;
        bool accepted;
    } cases[] = {
        {"every kind locked: the first shuffle stands", 8, 6, false, 100, 0, 1, true},
        {"nothing to form or break: accepted at once", 0, 9, true, 100, 1, 1, true},
        // Eight 2s alone never make a run that another value follows.
        {"a run that can never be made: every try rejected", 8, 0, true, 100, 1, 13, false},
        {"two runs wanted, no draw for the chance", 8, 0, true, 200, 0, 13, false},
    };
    for (const auto& c : cases) {
        Row().data_2 = c.data_2;
        Row().data_4 = c.data_4;
        Row().forezenChance = c.chance;
        Unlock(kFrozen, c.frozenUnlocked);
        const BallOrder order = Generate(42);
        EXPECT_EQ(order.triesMade, c.tries) << c.name;
        EXPECT_EQ(order.accepted, c.accepted) << c.name;
        EXPECT_EQ(order.ballValues.size(), static_cast<size_t>(c.data_2 + c.data_4)) << c.name;

        Engine::Random expected(42);
        for (int i = 0; i < c.chanceDraws; ++i)
            expected.Range(0, 100);
        for (int i = 0; i < c.tries; ++i)
            for (int left = c.data_2 + c.data_4; left > 1; --left)
                expected.Range(0, left);
        EXPECT_EQ(random.NextUInt(), expected.NextUInt()) << c.name;
    }
}

TEST_F(BallOrderTest, TheLastTryWorksOverTheTwelfthTrysListToo) {
    // Two runs wanted from eight 2s and one 4: no single shuffle can hold two, so tries 1 … 12
    // are rejected. The twelfth try's list stays, the thirteenth appends its shuffle, and the
    // run ending the first half joins the 2s opening the second: two runs, accepted. The
    // level deals the first half, the twelfth try's shuffle (the thirteenth's own would
    // give 2 2 2 2 4 2 2 2 2), which holds one run only.
    Row().data_2 = 8;
    Row().data_4 = 1;
    Row().forezenChance = 200;
    Unlock(kFrozen);
    const BallOrder order = Generate(7);
    EXPECT_EQ(order.wantedRuns[kFrozen], 2);
    EXPECT_EQ(order.triesMade, 13);
    EXPECT_TRUE(order.accepted);
    EXPECT_EQ(order.ballValues, (List{2, 2, 2, 2, 2, 2, 2, 4, 2}));
    EXPECT_EQ(RunsIn(order, kFrozen), 1);
}

TEST_F(BallOrderTest, AFixedSeedGivesAFixedOrder) {
    Row().data_2 = 6;
    Row().data_4 = 5;
    Row().data_8 = 4;
    Row().data_16 = 2;
    Unlock(kFrozen);
    Unlock(kLightning);
    Row().lightingChance = 0;
    // Frozen wanted one run (indices 1 … 4), lightning none.
    const List expected = {8, 2, 2, 2, 2, 8, 4, 8, 4, 16, 8, 4, 2, 4, 2, 4, 16};
    EXPECT_EQ(Generate(2026).ballValues, expected);
    EXPECT_EQ(Generate(2026).ballValues, expected);
    EXPECT_NE(Generate(2027).ballValues, expected);
}

// A list far longer than a level has dozens of runs of each kind to break, and breaking
// them makes new ones: the rework settles them within the first try.
TEST_F(BallOrderTest, ALongOrderGetsItsWantedRunsInOneTry) {
    for (int32_t* count : {&Row().data_2, &Row().data_4, &Row().data_8, &Row().data_16, &Row().data_32,
                           &Row().data_64, &Row().data_128, &Row().data_256, &Row().data_512})
        *count = 11111;
    for (int type = 0; type < PropGeneration::kPropKinds; ++type)
        Unlock(type);
    Row().fireChance = 0;   // none
    Row().arrayChance = 0;  // none
    Row().bombChance = 300; // three, which the shuffle already holds
    int reworked = 0;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        const BallOrder order = Generate(seed);
        ASSERT_EQ(order.totalAmount, 99999);
        EXPECT_TRUE(order.accepted) << "seed " << seed;
        EXPECT_EQ(order.triesMade, 1) << "seed " << seed;
        reworked += order.repairPasses;
        EXPECT_EQ(RunsIn(order, kFrozen), 1) << "seed " << seed;
        EXPECT_EQ(RunsIn(order, kFire), 0) << "seed " << seed;
        EXPECT_EQ(RunsIn(order, kLightning), 1) << "seed " << seed;
        EXPECT_EQ(RunsIn(order, kArray), 0) << "seed " << seed;
        EXPECT_GE(RunsIn(order, kBomb), 3) << "seed " << seed;
        for (int32_t value : {2, 4, 8, 16, 32, 64, 128, 256, 512})
            EXPECT_EQ(std::count(order.ballValues.begin(), order.ballValues.end(), value), 11111) << value;
    }
    EXPECT_GT(reworked, 0); // forming and breaking once left runs over in some of them
}

TEST_F(BallOrderTest, LevelsBeyondTheTableRaiseEveryCountUpToTheCeiling) {
    table.m_Items.resize(3);
    Row().data_2 = 2;
    Row().data_64 = 1;
    const struct {
        int32_t level;
        int32_t extra;
    } cases[] = {{2, 0},
                 {3, 0},
                 {6, 3},
                 // Up to the ceiling of balls in a level, (1000 - 3) / 9 more of each value.
                 {113, 110},
                 {114, 110},
                 {1000000, 110}};
    for (const auto& c : cases) {
        player.level = c.level;
        const BallOrder order = Generate(9);
        EXPECT_EQ(order.totalAmount, 3 + 9 * c.extra) << c.level;
        EXPECT_EQ(std::count(order.ballValues.begin(), order.ballValues.end(), 2), 2 + c.extra) << c.level;
        EXPECT_EQ(std::count(order.ballValues.begin(), order.ballValues.end(), 512), c.extra) << c.level;
    }
}

TEST_F(BallOrderTest, ALevelWithoutBallsGivesAnEmptyOrder) {
    for (int type = 0; type < PropGeneration::kPropKinds; ++type)
        Unlock(type);
    Engine::Log::ClearCaptured();
    const BallOrder order = Generate(3);
    EXPECT_EQ(order.totalAmount, 0);
    EXPECT_TRUE(order.ballValues.empty());
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

TEST_F(BallOrderTest, TakingMoreValuesThanTheWorkListHoldsLogsEachMissingOne) {
    BallOrder order = Order();
    order.totalAmount = 4;
    order.ballArray = {8, 2};
    Engine::Log::ClearCaptured();
    order.FillBallValues();
    EXPECT_EQ(order.ballValues, (List{8, 2}));
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "RandOutOfRange:4,2"), 2);
}

} // namespace
