/*
 * Checks the vector operations against values worked out by hand: cross products between the axes,
 * angles in degrees, projections, normalizing and stepping. Zero vectors, which have no direction
 * to work from, must give a plain zero.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
}

TEST(Vector3Test, AnglesAndProjections) {
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), {1, 0, 0}), 0.0f);

    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
}

TEST(Vector3Test, NormalizingAndSteppingHandleTheZeroCases) {
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f}));
    // The target is 5 away, so a step of 1 covers a fifth of each component: 3 / 5 and 4 / 5.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 1.0f), {0, 0.6f, 0.8f}));
    // A step longer than the 5 units left must land exactly on the target, not beyond it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 10.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0.0f), Vector3(1, 1, 1));
}

} // namespace
} // namespace Engine
