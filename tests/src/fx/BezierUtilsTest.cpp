/*
 * Checks two ways of sampling Bezier curves into lists of points. GetBeizerList takes a start, a
 * control point and an end, and runs forwards; draw_bezier_curves takes any number of control
 * points and a parameter step, and runs from the last point back to the first.
 */
#include "fx/BezierUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Engine::Vector3;

void ExpectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    // Ends this helper on a length mismatch, so the loop cannot index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(Near(actual[i], expected[i]))
            << "point " << i << ": " << actual[i] << " vs " << expected[i];
}

const Vector3 kStart{0, 0, 0};
const Vector3 kControl{2, 4, 0};
const Vector3 kEnd{4, 0, 2};

TEST(BezierUtilsTest, QuadraticListSpreadsItsPointsFromStartToEnd) {
    struct Case {
        int segmentNum;
        std::vector<Vector3> expected;
    };
    // The curve at t = 0.5, here (2, 2, 0.5). The five-point case adds t = 0.25, with weights
    // 9/16, 6/16 and 1/16: x = (6 * 2 + 4) / 16 = 1.
    const Vector3 middle = (kStart + 2 * kControl + kEnd) / 4;
    const std::vector<Case> cases = {
        {-1, {}},
        {0, {}},
        {1, {kStart}},
        {2, {kStart, kEnd}},
        {3, {kStart, middle, kEnd}},
        {5, {kStart, {1, 1.5f, 0.125f}, middle, {3, 1.5f, 1.125f}, kEnd}},
    };
    // The number counts points, both ends included, so 1 gives just the start and zero or less
    // gives an empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segmentNum);
        ExpectPoints(BezierUtils::GetBeizerList(kStart, kControl, kEnd, c.segmentNum), c.expected);
    }
}

TEST(BezierUtilsTest, CurveOfAnyDegreeRunsFromTheLastControlPointToTheFirst) {
    const std::vector<Vector3> line{{0, 0, 0}, {2, 2, 0}};
    ExpectPoints(BezierUtils::draw_bezier_curves(line, 2, 0.5f), {{2, 2, 0}, {1, 1, 0}, {0, 0, 0}});

    const std::vector<Vector3> cubic{{0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}, {100, 100, 100}};
    // Only the first four control points count; the midpoint is (p0 + 3 p1 + 3 p2 + p3) / 8.
    ExpectPoints(BezierUtils::draw_bezier_curves(cubic, 4, 0.5f), {{8, 0, 0}, {4, 6, 0}, {0, 0, 0}});

    // A single control point gives one point, whatever the step.
    ExpectPoints(BezierUtils::draw_bezier_curves(cubic, 1, 0.1f), {{0, 0, 0}});
}

// The count must be at least 1 and no larger than the list, and a step of 0 is refused because it
// would never advance along the curve.
TEST(BezierUtilsTest, CurveRejectsMissingPointsAndSteps) {
    const std::vector<Vector3> none;
    const std::vector<Vector3> two{{0, 0, 0}, {1, 0, 0}};
    EXPECT_THROW(BezierUtils::draw_bezier_curves(none, 1, 0.5f), std::out_of_range);
    EXPECT_THROW(BezierUtils::draw_bezier_curves(none, 0, 0.5f), std::out_of_range);
    EXPECT_THROW(BezierUtils::draw_bezier_curves(two, 3, 0.5f), std::out_of_range);
    EXPECT_THROW(BezierUtils::draw_bezier_curves(two, 0, 0.5f), std::out_of_range);
    EXPECT_THROW(BezierUtils::draw_bezier_curves(two, 2, 0), std::out_of_range);
}

} // namespace
