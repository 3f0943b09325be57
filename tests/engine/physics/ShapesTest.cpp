/*
 * Checks the collision geometry on bare WorldShape values, with no world or colliders around them.
 * Expected results come from three sources: tables worked out by hand, a plain reference
 * calculation of the bounds, and an iterative search for the true distance between random boxes.
 * The tests of bounds and of alignment guard the short way for boxes along the world's axes, which
 * must not change a result and must turn down input it cannot handle.
 */
#include "engine/physics/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/math/Quaternion.h"

using namespace Engine;

namespace {

// Takes full edge lengths, while WorldShape::Box wants half of them, and passes the world's axes
// turned by the rotation as the box's own.
WorldShape Box(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::Identity()) {
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    return WorldShape::Box(center, axes, size * 0.5f);
}

struct PenetrationCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    // Positive for an overlap, negative for a gap. Spheres of radius 0.5 whose centres are 0.8
    // apart give 0.2; at 1.5 apart they give -0.5.
    float depth;
    Vector3 normal;
};

TEST(ShapesTest, PenetrationDepthAndNormalPointFromBToA) {
    const float r45 = std::sqrt(0.5f);
    // A sphere centred inside the box must travel to the nearest face and then its own radius
    // further: 0.2 + 0.5 = 0.7. For the last pair, measured along the diagonal, the centres are
    // 1.8 * r45 apart, the turned box reaches 0.5 and the other r45, so the depth is 0.5 + r45 -
    // 1.8 * r45, about -0.066.
    const PenetrationCase cases[] = {
        {"spheres overlapping", WorldShape::Sphere({0.8f, 0, 0}, 0.5f), WorldShape::Sphere({}, 0.5f), 0.2f,
         Vector3::Right()},
        {"spheres apart", WorldShape::Sphere({0, 0, 1.5f}, 0.5f), WorldShape::Sphere({}, 0.5f), -0.5f,
         Vector3::Forward()},
        {"sphere above a box", WorldShape::Sphere({0, 0.9f, 0}, 0.5f), Box({}, Vector3::One()), 0.1f,
         Vector3::Up()},
        {"sphere centre inside a box leaves by the nearest face", WorldShape::Sphere({0.3f, 0, 0}, 0.5f),
         Box({}, Vector3::One()), 0.7f, Vector3::Right()},
        {"box against a sphere", Box({}, Vector3::One()), WorldShape::Sphere({0, 0.9f, 0}, 0.5f), 0.1f,
         Vector3::Down()},
        {"aligned boxes", Box({0.9f, 0, 0}, Vector3::One()), Box({}, Vector3::One()), 0.1f, Vector3::Right()},
        // The bounds of these two overlap, but the turned box is a diamond that the other misses.
        {"turned box beside a corner",
         Box({}, Vector3::One(), Quaternion::Euler(0, 45, 0)),
         Box({0.9f, 0, 0.9f}, Vector3::One()),
         0.5f - 0.8f * r45,
         {-r45, 0, -r45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapeContact contact = Penetration(c.a, c.b);
        EXPECT_NEAR(contact.depth, c.depth, 1e-4f);
        EXPECT_TRUE(Near(contact.normal, c.normal)) << contact.normal;
    }
}

// Turning about y widens x and z from 0.5 to 0.707 and leaves y alone. The centre at x = 1 shows
// that the bounds move with the box.
TEST(ShapesTest, TurnedBoxBoundsCoverItsCorners) {
    const Aabb bounds = Box({1, 0, 0}, Vector3::One(), Quaternion::Euler(0, 45, 0)).Bounds();
    EXPECT_TRUE(Near(bounds.min, {1 - std::sqrt(0.5f), -0.5f, -std::sqrt(0.5f)}));
    EXPECT_TRUE(Near(bounds.max, {1 + std::sqrt(0.5f), 0.5f, std::sqrt(0.5f)}));
}

// Bounds summed axis by axis, as for any turned box: the short way for boxes along the world's
// axes must give the very same bits.
Aabb SummedBounds(const WorldShape& box) {
    Vector3 extent = Vector3::Zero();
    const float halves[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    // Each axis adds the size of its parts times its half extent. With halves of 0.5 and a turn of
    // 45 degrees about y, x gets 0.5 * 0.707 twice, which is 0.707.
    for (int i = 0; i < 3; ++i)
        extent += Vector3(std::fabs(box.axes[i].x), std::fabs(box.axes[i].y), std::fabs(box.axes[i].z)) * halves[i];
    return {box.center - extent, box.center + extent};
}

TEST(ShapesTest, BoundsOfBoxesAlongTheWorldAxesAreTheSummedOnesBitForBit) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // An infinite half extent times a zero part of an axis is not a number, so it spoils the sums
    // for the other two directions as well. The short way has to reproduce even that.
    const float odd[] = {0.0f, -0.0f, 0.5f, -0.5f, 1e-38f, 3e38f, kInfinity, -kInfinity, std::nanf("")};
    const Vector3 signedZeroAxes[3] = {{1, -0.0f, 0}, {-0.0f, 1, -0.0f}, {0, -0.0f, 1}};
    const Vector3 worldAxes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    // Comparing bytes tells -0 from 0 and lets a not-a-number match itself, neither of which ==
    // would do. It relies on Aabb having no padding.
    auto same = [](const Aabb& a, const Aabb& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (float x : odd)
        for (float y : odd)
            for (float z : {0.0f, -0.0f, 0.25f, kInfinity}) {
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                // x serves as both centre and half extent, so an infinite x also tries infinity
                // minus infinity.
                for (const WorldShape& box : {WorldShape::Box({x, 1, -0.0f}, worldAxes, {x, y, z}),
                                              WorldShape::Box({x, 1, -0.0f}, signedZeroAxes, {x, y, z})})
                    EXPECT_TRUE(same(box.Bounds(), SummedBounds(box)));
            }
}

// Which shapes take the quick test for boxes along the world's axes: a zero part of either sign
// counts as zero; a part off by the least step, or not a number, or an infinite centre or
// extent does not.
TEST(ShapesTest, OnlyFiniteBoxesAlongTheWorldAxesCountAsAligned) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float belowOne = std::nextafter(1.0f, 0.0f);
    // The smallest positive float: a comparison with even a slight tolerance would take it for
    // zero.
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* what;
        WorldShape shape;
        bool aligned;
    };
    // The default centre and half extents are finite, so a case that leaves them out is decided by
    // its axes alone.
    auto box = [](Vector3 x, Vector3 y, Vector3 z, Vector3 centre = {1, 2, 3}, Vector3 half = {1, 1, 1}) {
        const Vector3 axes[3] = {x, y, z};
        return WorldShape::Box(centre, axes, half);
    };
    const Vector3 right = Vector3::Right(), up = Vector3::Up(), forward = Vector3::Forward();
    // Swapped axes still lie along the world's, but then the x half extent measures along y, so
    // such a box is not counted as aligned.
    const Case cases[] = {
        {"the world's axes", box(right, up, forward), true},
        {"zeros of both signs", box({1, -0.0f, 0}, {-0.0f, 1, -0.0f}, {0, -0.0f, 1}), true},
        {"a part just below one", box(right, {0, belowOne, 0}, forward), false},
        {"the least part off zero", box(right, up, {tiny, 0, 1}), false},
        {"a part not a number", box({1, std::nanf(""), 0}, up, forward), false},
        {"axes swapped", box(up, right, forward), false},
        {"an infinite centre", box(right, up, forward, {kInfinity, 0, 0}), false},
        {"an extent not a number", box(right, up, forward, {1, 2, 3}, {1, std::nanf(""), 1}), false},
        {"a sphere", WorldShape::Sphere({1, 2, 3}, 1), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(each.shape.IsAlignedFiniteBox(), each.aligned);
    }
}

// Boxes turned about every axis, checked against their true distance (found by projecting a
// point back and forth between the two boxes): an overlap must be real, and a gap must not
// exceed the true distance.
TEST(ShapesTest, BoxOverlapAgreesWithTrueDistance) {
    // The fixed seed gives the same boxes on each run, so a failing trial number can be looked up
    // again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0, 360), offset(-1.6f, 1.6f), size(0.3f, 1.2f);
    for (int trial = 0; trial < 300; ++trial) {
        const WorldShape a = Box({}, {size(random), size(random), size(random)},
                                 Quaternion::Euler(angle(random), angle(random), angle(random)));
        const WorldShape b =
            Box({offset(random), offset(random), offset(random)}, {size(random), size(random), size(random)},
                Quaternion::Euler(angle(random), angle(random), angle(random)));
        // Projecting in turn onto two convex shapes closes in on their nearest points. The point
        // ends on a and its partner on b, so the distance measured can be too long but, rounding
        // aside, not too short.
        Vector3 point = a.center;
        for (int i = 0; i < 500; ++i)
            point = a.ClosestPoint(b.ClosestPoint(point));
        const float distance = Vector3::Distance(point, b.ClosestPoint(point));
        const float depth = Penetration(a, b).depth;
        SCOPED_TRACE(trial);
        // Depths from 0 to 0.01 go unchecked, as the projections may close in slowly on so thin an
        // overlap.
        if (depth > 0.01f) {
            EXPECT_LT(distance, 1e-3f);
        }
        // A gap found along one direction may be less than the true distance, as between two
        // corners, but not more. A depth of -0.2 calls for a distance of at least 0.1999.
        if (depth < 0) {
            EXPECT_GE(distance, -depth - 1e-4f);
        }
    }
}

TEST(ShapesTest, RayHitsWhereItEntersAndMissesFromInside) {
    const WorldShape sphere = WorldShape::Sphere({0, 0, 5}, 1);
    auto hit = RaycastShape(Ray({}, Vector3::Forward()), sphere);
    // Stops the test here on a miss, as the result is dereferenced next. The near side of the
    // sphere is at z = 5 - 1 = 4.
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, 1e-5f);
    EXPECT_TRUE(Near(hit->normal, Vector3::Back()));

    EXPECT_FALSE(RaycastShape(Ray({}, Vector3::Back()), sphere));           // behind
    EXPECT_FALSE(RaycastShape(Ray({0, 0, 5}, Vector3::Forward()), sphere)); // inside
    EXPECT_FALSE(RaycastShape(Ray({0, 0, 0}, Vector3::Forward()), Box({}, {2, 2, 2})));
    // The ray runs at y = 2, above a box that ends at y = 0.5.
    EXPECT_FALSE(RaycastShape(Ray({0, 2, 0}, Vector3::Forward()), Box({0, 0, 5}, Vector3::One())));
}

} // namespace
