/*
 * Checks how many balls a shot takes out of a chain, worked out from plain values without a
 * running game, and which values count as props.
 */
#include "sim/core/EatModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sim::PredictEat;
using Sim::PropRules;

struct EatCase {
    const char* name;
    std::vector<int> chain;
    // Index of the ball the shot goes in before; the length of the chain puts it after the last
    // one.
    size_t at;
    int value;
    int removed;
};

class PredictEatTest : public ::testing::TestWithParam<EatCase> {};

TEST_P(PredictEatTest, CountsTheBallsTheShotRemoves) {
    const EatCase& c = GetParam();
    EXPECT_EQ(PredictEat(c.chain, c.at, c.value, PropRules{}), c.removed);
}

// In ChainReaction the 8 lands between the two 8s, eats both and becomes 16, then eats the 16 and
// the 32: 4 balls. In GrowingTo2048Leaves the 2 are the eaten 1024 and the grown ball itself.
INSTANTIATE_TEST_SUITE_P(Chains, PredictEatTest,
                         ::testing::Values(EatCase{"NoEqualNeighbour", {4, 8, 2}, 1, 16, 0},
                                           EatCase{"BothSidesAtOnce", {4, 8, 8, 2}, 2, 8, 2},
                                           EatCase{"GrowsAndEatsAgain", {16, 8, 2}, 2, 8, 2},
                                           EatCase{"ChainReaction", {32, 16, 8, 8, 4}, 3, 8, 4},
                                           EatCase{"PropsNeverEaten", {3, 2, 4}, 1, 3, 0},
                                           EatCase{"GrowingTo2048Leaves", {4, 1024, 2}, 2, 1024, 2},
                                           EatCase{"AtTheEnds", {2, 2}, 2, 2, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(PredictEatTest, AnUnlockedRunBecomesAPropAndStops) {
    // Four 2s eaten at once would make 4 and then eat the 4 beside them, unless the frozen prop
    // is unlocked: then the eater becomes 3 and eats no more.
    const std::vector<int> chain{4, 2, 2, 2, 2};
    // Default rules have no prop unlocked, so the first count takes the 4 as well.
    PropRules rules;
    EXPECT_EQ(PredictEat(chain, 3, 2, rules), 5);
    rules.unlocked[0] = true;
    EXPECT_EQ(PredictEat(chain, 3, 2, rules), 4);
}

TEST(IsPropValueTest, PowersOfTwoPlusOne) {
    for (int value : {3, 5, 9, 17, 33, 65, 129, 257, 513, 1025})
        EXPECT_TRUE(Sim::IsPropValue(value)) << value;
    for (int value : {2, 4, 8, 16, 1024, 6, 7})
        EXPECT_FALSE(Sim::IsPropValue(value)) << value;
}

} // namespace
