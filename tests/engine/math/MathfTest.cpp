/*
 * Checks the scalar helpers against fixed answers: folding a value into a range from a table, then
 * stepping, blending and comparing at and beyond their ends.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct WrapCase {
    float t;
    float length;
    float repeat;
    float pingPong;
};

class MathfWrapTest : public ::testing::TestWithParam<WrapCase> {};

// Repeat starts again at 0 on reaching the length, while PingPong turns round there. For t = 12
// and length 10 they give 2 and 8; at t = 10 exactly, 0 and 10.
TEST_P(MathfWrapTest, RepeatAndPingPongFoldIntoTheRange) {
    const WrapCase c = GetParam();
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathfWrapTest,
    ::testing::Values(WrapCase{3.0f, 10.0f, 3.0f, 3.0f}, WrapCase{12.0f, 10.0f, 2.0f, 8.0f},
                      WrapCase{-1.0f, 10.0f, 9.0f, 1.0f}, WrapCase{-12.0f, 10.0f, 8.0f, 8.0f},
                      WrapCase{10.0f, 10.0f, 0.0f, 10.0f}, WrapCase{20.0f, 10.0f, 0.0f, 0.0f},
                      WrapCase{25.0f, 10.0f, 5.0f, 5.0f},
                      // A range of no length gives 0 rather than NaN.
                      WrapCase{3.0f, 0.0f, 0.0f, 0.0f}));

TEST(MathfTest, StepsAndBlendsStayWithinTheirEnds) {
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
    // A step larger than the distance left stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends give 0 instead of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    // Zero counts as positive.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // A gap of 5e-7 of the value passes, one of 1e-3 does not.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

} // namespace
} // namespace Engine
