/*
 * Checks paths of joined cubic curves against shapes whose answers can be worked out by hand, such
 * as a straight line, circles, a U-turn and a crossing. The builder functions feed the queries by
 * distance, the nearest-point search and the checks in the floor plane, while FineLength measures
 * curves without going through BezierPath::Length. Point lists share one layout: an anchor at
 * every third index and two handles between neighbouring anchors. Tables of cases drive the tests
 * of end rules, tangents, point counts and self-intersection.
 */
#include "engine/path/BezierPath.h"

#include "engine/core/Log.h"
#include "engine/path/SpiralPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Engine {
namespace {

using End = EndOfPathInstruction;

// Handle length that makes a cubic follow a quarter circle of radius 1.
constexpr float kQuarterHandle = 0.5522847498f;

// Along x from 0 to 10, with the controls bunched towards the start so that the curve
// parameter does not run at an even speed.
BezierPath StraightPath() {
    // At parameter 0.5 this curve is only at x = 0.375 + 0.75 + 1.25 = 2.375, not 5, so a lookup
    // that took the parameter for the distance would fail the tests.
    return BezierPath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}});
}

std::vector<Vector3> QuarterCircle(float r) {
    const float k = kQuarterHandle * r;
    // Each handle leaves its anchor at a right angle to the radius there, so the curve is tangent
    // to the circle at both ends.
    return {{r, 0, 0}, {r, 0, k}, {k, 0, r}, {0, 0, r}};
}

// A closed circle in the floor plane: four quarters, the last closing back to the start.
BezierPath Circle(float r) {
    const float k = kQuarterHandle * r;
    // Twelve points make four curves, because the last curve ends on the first point. An open path
    // of four curves would need a thirteenth.
    return BezierPath({{r, 0, 0},
                       {r, 0, k},
                       {k, 0, r},
                       {0, 0, r},
                       {-k, 0, r},
                       {-r, 0, k},
                       {-r, 0, 0},
                       {-r, 0, -k},
                       {-k, 0, -r},
                       {0, 0, -r},
                       {k, 0, -r},
                       {r, 0, -k}},
                      true);
}

// Two bends joined smoothly, rising a little, so that spacing and tangents are tested in 3D.
BezierPath SCurve() {
    // The handles on both sides of the shared anchor (6, 1, 0) are offset by (-2, -0.5, -3) and
    // (2, 0.5, 3). They are equal and opposite, so the tangent runs through the joint without a
    // jump.
    return BezierPath(
        {{0, 0, 0}, {2, 0.5f, 3}, {4, 0.5f, -3}, {6, 1, 0}, {8, 1.5f, 3}, {10, 1, 0}, {12, 1, -1}});
}

// Out along +x, a half-turn of the given radius, and back along x beside the first leg.
BezierPath UTurn(float legLength, float radius) {
    const float l = legLength, r = radius, k = kQuarterHandle * radius;
    // The half-turn is centred on (l, 0, r), which puts the legs 2 * r apart and makes the whole
    // about 2 * l + pi * r long. The handles of the legs sit at thirds, so they run at an even
    // speed.
    return BezierPath({{0, 0, 0},
                       {l / 3, 0, 0},
                       {2 * l / 3, 0, 0},
                       {l, 0, 0},
                       {l + k, 0, 0},
                       {l + r, 0, r - k},
                       {l + r, 0, r},
                       {l + r, 0, r + k},
                       {l + k, 0, 2 * r},
                       {l, 0, 2 * r},
                       {2 * l / 3, 0, 2 * r},
                       {l / 3, 0, 2 * r},
                       {0, 0, 2 * r}});
}

// Length of the curves by a very fine polyline, for comparison with the table.
double FineLength(const std::vector<Vector3>& points) {
    // The sum is kept in double, since adding 100000 tiny steps in float would pile up rounding
    // error.
    double total = 0.0;
    constexpr int kSteps = 100000;
    // Neighbouring curves share an anchor, so the start moves on by three: 4 points give one curve
    // and 7 give two. The curve that closes a closed path is not in the list and would not be
    // measured.
    for (size_t s = 0; s + 3 < points.size(); s += 3) {
        Vector3 previous = points[s];
        for (int i = 1; i <= kSteps; ++i) {
            const Vector3 p = BezierPath::EvaluateCubic(points[s], points[s + 1], points[s + 2],
                                                        points[s + 3], static_cast<float>(i) / kSteps);
            total += Vector3::Distance(previous, p);
            previous = p;
        }
    }
    return total;
}

// One row of the end-rule table. The straight path runs along x from 0, so the expected x is also
// the distance that the rule should map to.
struct EndCase {
    float distance;
    End end;
    float expectedX;
};

class BezierPathEndRuleTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(BezierPathEndRuleTest, MapsDistancesOutsideThePath) {
    const EndCase& c = GetParam();
    const BezierPath path = StraightPath();
    // The expected values hold only for a length of 10, so the test stops here if the length is
    // off.
    ASSERT_NEAR(path.Length(), 10.0f, 1e-4f);
    EXPECT_TRUE(Near(path.GetPointAtDistance(c.distance, c.end), {c.expectedX, 0, 0}, 1e-3f))
        << "distance " << c.distance << " gave " << path.GetPointAtDistance(c.distance, c.end);
}

// Loop wraps by the length, so -12 becomes -12 + 20 = 8. Reverse runs there and back over 20, so
// 12 becomes 20 - 12 = 8 and 23 becomes 3. At exactly 10, Loop is already back at 0 while Reverse
// is at the far end. Stop clamps, infinity included, and a distance that is not a number gives the
// start.
INSTANTIATE_TEST_SUITE_P(Cases, BezierPathEndRuleTest,
                         ::testing::Values(EndCase{3, End::Loop, 3}, EndCase{12, End::Loop, 2},
                                           EndCase{-1, End::Loop, 9}, EndCase{-12, End::Loop, 8},
                                           EndCase{10, End::Loop, 0}, EndCase{25, End::Loop, 5},
                                           EndCase{12, End::Reverse, 8}, EndCase{-3, End::Reverse, 3},
                                           EndCase{23, End::Reverse, 3}, EndCase{20, End::Reverse, 0},
                                           EndCase{10, End::Reverse, 10}, EndCase{-5, End::Stop, 0},
                                           EndCase{15, End::Stop, 10}, EndCase{4, End::Stop, 4},
                                           EndCase{NAN, End::Loop, 0}, EndCase{INFINITY, End::Stop, 10}));

TEST(BezierPathTest, LengthMatchesAFineMeasureOfKnownCurves) {
    EXPECT_NEAR(StraightPath().Length(), 10.0f, 1e-4f);

    const std::vector<Vector3> quarter = QuarterCircle(3.0f);
    const BezierPath path(quarter);
    EXPECT_NEAR(path.Length(), FineLength(quarter), 1e-4);
    EXPECT_NEAR(path.Length(), Mathf::kPi * 3.0f / 2.0f, 2e-3f); // the cubic is close to a true arc
    // The curve that closes the circle has to count too: without it the length would be near 9.42
    // instead of 12.57.
    EXPECT_NEAR(Circle(2.0f).Length(), 2.0f * Mathf::kPi * 2.0f, 4e-3f);
}

TEST(BezierPathTest, PointsAreEvenlySpacedByDistanceOnACurve) {
    const BezierPath path = SCurve();
    EXPECT_TRUE(Near(path.GetPointAtDistance(0), {0, 0, 0}));
    // Stop is needed to reach the last anchor, since Loop maps the full length back to the start.
    EXPECT_TRUE(Near(path.GetPointAtDistance(path.Length(), End::Stop), {12, 1, -1}));
    constexpr float kSpacing = 0.1f;
    for (float d = 0.0f; d + kSpacing <= path.Length(); d += kSpacing) {
        // A chord is slightly shorter than its arc, by about s^3 / (24 r^2). For a spacing of 0.1
        // on a bend of radius 1 that is some 0.00004, well inside the tolerance.
        const float chord =
            Vector3::Distance(path.GetPointAtDistance(d), path.GetPointAtDistance(d + kSpacing));
        ASSERT_NEAR(chord, kSpacing, 1e-3f) << "at distance " << d;
    }
}

class BezierPathDirectionTest : public ::testing::TestWithParam<std::vector<Vector3>> {};

// The second case has a control on each anchor, where the curve's derivative vanishes.
TEST_P(BezierPathDirectionTest, DirectionIsTheUnitTangent) {
    const BezierPath path(GetParam());
    constexpr float h = 0.01f;
    for (float d = 0.0f; d <= path.Length(); d += 0.05f) {
        const Vector3 direction = path.GetDirectionAtDistance(d, End::Stop);
        ASSERT_NEAR(direction.Magnitude(), 1.0f, 1e-5f) << "at distance " << d;
        // The tangent is compared with a chord from h before to h after the point. At the ends the
        // window is cut to one side but still spans at least h, which matters because a zero chord
        // would give an angle of 0 and pass unnoticed.
        const Vector3 chord = path.GetPointAtDistance(std::fmin(d + h, path.Length()), End::Stop) -
                              path.GetPointAtDistance(std::fmax(d - h, 0.0f), End::Stop);
        ASSERT_LT(Vector3::Angle(direction, chord), 1.0f) << "at distance " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BezierPathDirectionTest,
                         ::testing::Values(SCurve().ControlPoints(),
                                           std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}, {5, 0, 5}, {5, 0, 5}},
                                           QuarterCircle(1.0f)));

// One row: the points handed in and the closed flag, then how many points the path should keep and
// whether it stays closed. Open paths keep 3n + 1 points, so 9 become 7. Closed ones keep 3n, so 8
// become 6, but 4 or 5 points asked to close fall back to an open path of 4.
struct CountCase {
    int given;
    bool closed;
    size_t used;
    bool usedClosed;
};

class BezierPathCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(BezierPathCountTest, BadCountsAreLoggedAndTheValidPrefixIsUsed) {
    const CountCase& c = GetParam();
    SCOPED_TRACE(std::to_string(c.given) + (c.closed ? " points, closed" : " points, open"));
    std::vector<Vector3> points;
    // The points start at x = 1, so a path that keeps only the first point can be told from the
    // origin used for an empty list.
    for (int i = 0; i < c.given; ++i)
        points.push_back({static_cast<float>(i + 1), 0, static_cast<float>(i % 2)});
    // Errors captured from earlier cases would otherwise be counted against this one.
    Log::ClearCaptured();

    const BezierPath path(points, c.closed);

    // No error is due only if every point is used and the closed flag is kept. The minimum of 4 is
    // tested as well because a single given point is kept whole and must still be reported.
    const bool fits = c.given >= 4 && c.used == points.size() && c.usedClosed == c.closed;
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "BezierPath"), fits ? 0 : 1);
    ASSERT_EQ(path.ControlPoints().size(), c.used);
    EXPECT_EQ(path.IsClosed(), c.usedClosed);
    EXPECT_TRUE(std::isfinite(path.Length()));
    // Before the start, at it, a little way in and far past the end. Even a path of one point,
    // with no length, must answer with finite points and a unit direction.
    for (float d : {-3.0f, 0.0f, 0.7f, 50.0f}) {
        const Vector3 p = path.GetPointAtDistance(d);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(path.GetDirectionAtDistance(d).Magnitude(), 1.0f, 1e-5f);
    }
    if (c.used == 1) {
        EXPECT_EQ(path.Length(), 0.0f);
        EXPECT_EQ(path.GetPointAtDistance(5.0f), points.empty() ? Vector3::Zero() : points.front());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BezierPathCountTest,
                         ::testing::Values(CountCase{4, false, 4, false}, CountCase{7, false, 7, false},
                                           CountCase{6, true, 6, true}, CountCase{0, false, 1, false},
                                           CountCase{1, false, 1, false}, CountCase{3, false, 1, false},
                                           CountCase{5, false, 4, false}, CountCase{9, false, 7, false},
                                           CountCase{2, true, 1, false}, CountCase{4, true, 4, false},
                                           CountCase{5, true, 4, false}, CountCase{8, true, 6, true}));

TEST(BezierPathTest, ClosedPathLoopsWithoutASeam) {
    const BezierPath path = Circle(2.0f);
    const float length = path.Length();
    const Vector3 start = path.GetPointAtDistance(0);
    EXPECT_TRUE(Near(path.GetPointAtDistance(length), start));
    // This point lies 0.001 short of the start, so the tolerance has to be wider than that gap.
    EXPECT_TRUE(Near(path.GetPointAtDistance(length - 1e-3f), start, 2e-3f));
    EXPECT_TRUE(Near(path.GetPointAtDistance(length + 1.3f), path.GetPointAtDistance(1.3f), 1e-3f));
    EXPECT_TRUE(Near(path.GetPointAtDistance(-0.5f), path.GetPointAtDistance(length - 0.5f), 1e-3f));
    // Across the join, points stay spaced by their distance and the direction does not jump.
    EXPECT_NEAR(Vector3::Distance(path.GetPointAtDistance(-0.05f), path.GetPointAtDistance(0.05f)), 0.1f,
                1e-3f);
    EXPECT_LT(Vector3::Angle(path.GetDirectionAtDistance(-0.01f), path.GetDirectionAtDistance(0.01f)), 1.0f);
    // The circle starts at (2, 0, 0) with its first handle straight along +z, so that is the
    // tangent.
    EXPECT_TRUE(Near(path.GetDirectionAtDistance(0), Vector3::Forward(), 1e-3f));
}

TEST(BezierPathTest, ClosestPointFindsTheDistanceAlongThePath) {
    const BezierPath path = UTurn(5.0f, 1.0f);
    // The half-turn covers distances 5 to about 8.14. The samples are the start, a point on the
    // first leg, the tip of the turn and a point on the way back.
    for (float d : {0.0f, 2.3f, 5.0f + Mathf::kPi * 0.5f, 9.1f}) {
        const Vector3 onPath = path.GetPointAtDistance(d);
        // The path lies flat, so lifting a point straight up leaves the same point nearest. The
        // other leg, 2 away, cannot win over a height of 0.4.
        const Vector3 above = onPath + Vector3(0, 0.4f, 0);
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(above), d, 2e-3f);
        EXPECT_TRUE(Near(path.GetClosestPointOnPath(above), onPath, 1e-3f));
    }
}

struct CrossingCase {
    const char* name;
    BezierPath path;
    float minSeparation;
    bool expected;
};

class BezierPathSelfIntersectionTest : public ::testing::TestWithParam<CrossingCase> {};

// The answer is true when two stretches cross or come closer than the separation asked. Points
// that are close only because they follow each other along the path must not count, or the
// straight line and the circle would fail.
TEST_P(BezierPathSelfIntersectionTest, FindsStretchesThatComeTooClose) {
    const CrossingCase& c = GetParam();
    EXPECT_EQ(c.path.SelfIntersectsXZ(c.minSeparation), c.expected) << c.name;
}

// Out along a diagonal, round a bend, and back across the first stretch.
BezierPath Crossing() {
    // The first curve runs along z = x and the last along x + z = 4, so they cross at (2, 0, 2).
    return BezierPath({{0, 0, 0},
                       {1, 0, 1},
                       {3, 0, 3},
                       {4, 0, 4},
                       {6, 0, 4},
                       {6, 0, 0},
                       {4, 0, 0},
                       {3, 0, 1},
                       {1, 0, 3},
                       {0, 0, 4}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BezierPathSelfIntersectionTest,
    ::testing::Values(CrossingCase{"straight", StraightPath(), 0.55f, false},
                      CrossingCase{"crossing", Crossing(), 0.55f, true},
                      CrossingCase{"crossing, no separation asked", Crossing(), 0.0f, true},
                      CrossingCase{"circle", Circle(2.0f), 0.55f, false},
                      CrossingCase{"legs 0.6 apart", UTurn(5.0f, 0.3f), 0.55f, false},
                      CrossingCase{"legs 0.4 apart", UTurn(5.0f, 0.2f), 0.55f, true},
                      CrossingCase{"legs 2 apart", UTurn(5.0f, 1.0f), 0.55f, false},
                      CrossingCase{"legs 2 apart, 2.5 asked", UTurn(5.0f, 1.0f), 2.5f, true},
                      // Thousands of table steps, turns 1.5 apart: the checks go by stretches.
                      CrossingCase{"spiral", SpiralPath(300.0f), 1.4f, false},
                      CrossingCase{"spiral, 1.6 asked", SpiralPath(300.0f), 1.6f, true},
                      CrossingCase{"spiral, short steps apart asked", SpiralPath(300.0f, 0.2f), 0.1f,
                                   false}));

TEST(BezierPathTest, DistanceToThePathIgnoresHeight) {
    const BezierPath straight = StraightPath();
    EXPECT_NEAR(straight.MinDistanceToXZ({5, 7, 3}), 3.0f, 1e-4f);
    // This point lies before the start, so the nearest point is the end at the origin, 3 and 4
    // away along the axes and thus 5 in all.
    EXPECT_NEAR(straight.MinDistanceToXZ({-3, 0, 4}), 5.0f, 1e-4f);
    EXPECT_NEAR(Circle(2.0f).MinDistanceToXZ({0, -1, 0}), 2.0f, 1e-3f);
}

} // namespace
} // namespace Engine
