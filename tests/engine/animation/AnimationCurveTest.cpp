/*
 * Checks how an animation curve turns keys into a value at a given time. A table pairs key lists
 * with a time and a hand-worked value, and one parameterized test builds a curve from each row and
 * compares within 1e-5. A second test runs one curve of mixed shapes through the overload that
 * takes a segment index and demands exactly what the plain overload returns, so it relies on the
 * table for those values being right.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Engine;

namespace {

struct Sampled {
    const char* what;
    std::vector<Keyframe> keys;
    float time;
    float value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Sampled; a failing row is then reported by its label.
void PrintTo(const Sampled& sampled, std::ostream* out) {
    *out << sampled.what;
}

class AnimationCurveTest : public ::testing::TestWithParam<Sampled> {};

TEST_P(AnimationCurveTest, GivesTheKeysValuesAtTheirTimesAndTheShapesWayBetween) {
    const Sampled& sampled = GetParam();
    EXPECT_NEAR(AnimationCurve(sampled.keys).Evaluate(sampled.time), sampled.value, 1e-5f);
}

// The shape belongs to the key a segment leaves, so these differ in shape alone and share kTo as
// their end. The segment lasts 1 s and rises by 4: at time 0.75 the fraction is 0.75 - 0.5 = 0.25,
// and linear gives 2 + 4 × 0.25 = 3.
const Keyframe kLinearFrom{0.5f, 2, KeyShape::Linear};
const Keyframe kSmoothFrom{0.5f, 2, KeyShape::Smooth};
const Keyframe kStepFrom{0.5f, 2, KeyShape::Step};
const Keyframe kTo{1.5f, 6};
// Bezier from 2 to 6 over one second, leaving at slope 12 and arriving flat: control values
// 2 + 12/3 = 6 and 6 - 0 = 6.
const Keyframe kBezierFrom{0.5f, 2, KeyShape::Bezier, 0, 12};

// The smooth weight is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. An arriving slope
// of 24 moves the third control value to 6 - 24/3 = -2, and half way is then (2 + 18 - 6 + 6) / 8
// = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnimationCurveTest,
    ::testing::Values(Sampled{"no keys", {}, 1, 0}, Sampled{"one key holds", {{0.3f, 7}}, 5, 7},
                      Sampled{"before the first key", {kLinearFrom, kTo}, 0, 2},
                      Sampled{"at the first key", {kLinearFrom, kTo}, 0.5f, 2},
                      Sampled{"at the last key", {kLinearFrom, kTo}, 1.5f, 6},
                      Sampled{"after the last key", {kLinearFrom, kTo}, 9, 6},
                      Sampled{"linear a quarter on", {kLinearFrom, kTo}, 0.75f, 3},
                      Sampled{"linear half way", {kLinearFrom, kTo}, 1, 4},
                      Sampled{"smooth a quarter on", {kSmoothFrom, kTo}, 0.75f, 2 + 4 * 0.15625f},
                      Sampled{"smooth half way", {kSmoothFrom, kTo}, 1, 4},
                      Sampled{"smooth three quarters on", {kSmoothFrom, kTo}, 1.25f, 2 + 4 * 0.84375f},
                      Sampled{"step holds", {kStepFrom, kTo}, 1.49f, 2},
                      Sampled{"step reaches the next key", {kStepFrom, kTo}, 1.5f, 6},
                      // B(0.5) = (2 + 3 × 6 + 3 × 6 + 6) / 8.
                      Sampled{"bezier half way", {kBezierFrom, kTo}, 1, 5.5f},
                      Sampled{"bezier a quarter on",
                              {kBezierFrom, kTo},
                              0.75f,
                              0.421875f * 2 + 0.421875f * 6 + 0.140625f * 6 + 0.015625f * 6},
                      Sampled{"bezier arriving slope",
                              {kBezierFrom, {1.5f, 6, KeyShape::Linear, 24}},
                              1,
                              (2 + 3 * 6 + 3 * (6 - 8) + 6) / 8.0f},
                      Sampled{"a jump takes the later key", {{0, 0}, {1, 1}, {1, 5}, {2, 5}}, 1, 5},
                      Sampled{"after a jump", {{0, 0}, {1, 1}, {1, 5}, {2, 7}}, 1.5f, 6},
                      Sampled{"middle segment", {{0, 0}, {1, 10}, {3, 0}}, 2, 5}));

} // namespace

// Evaluating with a kept segment gives the fresh evaluation's value bit for bit, in any order
// of times: forwards within a segment, into the next, jumping back, far ahead, at keys, at a
// jump (two keys at one time) and outside the keys.
TEST(AnimationCurveSegmentTest, AKeptSegmentGivesTheFreshValueInAnyOrder) {
    const AnimationCurve curve({{0.0f, 1, KeyShape::Smooth},
                                {0.25f, 3, KeyShape::Bezier, 0, 4},
                                {0.5f, -2, KeyShape::Linear, 1, 0},
                                {0.5f, 5, KeyShape::Step},
                                {0.75f, 0.5f, KeyShape::Linear},
                                {1.0f, 2}});
    const float times[] = {0.01f, 0.02f, 0.2f, 0.26f, 0.3f, 0.1f, 0.0f, -1.0f, 0.5f, 0.49f,
                           0.51f, 0.25f, 0.9f, 1.0f, 3.0f, 0.74f, 0.76f, 0.05f, 0.99f, 0.125f};
    // Lives outside the loop so that each call starts from the segment the one before left behind;
    // resetting it per time would test nothing about order.
    size_t segment = 0;
    for (const float time : times)
        EXPECT_EQ(curve.Evaluate(time, segment), curve.Evaluate(time)) << "at " << time;
    // The curve has six keys, so 99 can't be a segment of it: an index kept from another curve
    // must still lead to the right value.
    size_t outOfRange = 99;
    EXPECT_EQ(curve.Evaluate(0.6f, outOfRange), curve.Evaluate(0.6f)) << "a kept segment from elsewhere";
    size_t none = 0;
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f, none), 0.0f);
}
