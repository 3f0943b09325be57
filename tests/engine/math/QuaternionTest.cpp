/*
 * Fixes the conventions and edge cases of rotations: which way positive angles turn, the order of
 * the Euler angles, how angles read back, composition, looking along a direction, turning one
 * direction onto another, and blending. Tables supply most inputs, and many tests compare a turned
 * vector rather than quaternion components. Degenerate inputs, such as a zero direction, opposite
 * vectors or a pitch of ±90, have cases of their own.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct TurnCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class QuaternionEulerTest : public ::testing::TestWithParam<TurnCase> {};

// Single quarter turns fix the handedness; the mixed ones fix the order z, then x, then y.
TEST_P(QuaternionEulerTest, TurnsByTheWorldConvention) {
    const TurnCase& c = GetParam();
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected))
        << "Euler" << c.euler << " * " << c.input << " = " << Quaternion::Euler(c.euler) * c.input;
}

// In the case (90, 90, 0), x first takes forward to down, which the y turn leaves alone. In the
// other order y would take forward to right and x would leave it there, so the answer tells the
// two orders apart.
INSTANTIATE_TEST_SUITE_P(Cases, QuaternionEulerTest,
                         ::testing::Values(TurnCase{{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
                                           TurnCase{{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
                                           TurnCase{{0, 0, 90}, Vector3::Right(), Vector3::Up()},
                                           TurnCase{{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
                                           TurnCase{{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
                                           TurnCase{{0, 90, 90}, Vector3::Right(), Vector3::Up()},
                                           TurnCase{{90, 0, 90}, Vector3::Right(), Vector3::Forward()}));

struct AnglesCase {
    Vector3 given;
    Vector3 expected;
};

class QuaternionEulerAnglesTest : public ::testing::TestWithParam<AnglesCase> {};

TEST_P(QuaternionEulerAnglesTest, ReadsAnglesBackInTheirRange) {
    const AnglesCase& c = GetParam();
    const Vector3 angles = Quaternion::Euler(c.given).EulerAngles();
    EXPECT_TRUE(Near(angles, c.expected, 1e-3f)) << c.given << " read back as " << angles;
}

// Angles come back from 0 up to 360: -30 reads as 330, and (10, 370, -10) as (10, 10, 350). The
// case at 89.9 is close to the lock but must still give its own three angles.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuaternionEulerAnglesTest,
    ::testing::Values(AnglesCase{{30, 45, 60}, {30, 45, 60}}, AnglesCase{{0, 0, 0}, {0, 0, 0}},
                      AnglesCase{{-30, 0, 0}, {330, 0, 0}}, AnglesCase{{10, 370, -10}, {10, 10, 350}},
                      AnglesCase{{0, 300, 0}, {0, 300, 0}}, AnglesCase{{89.9f, 20, 30}, {89.9f, 20, 30}}));

class QuaternionRoundTripTest : public ::testing::TestWithParam<Vector3> {};

// Includes the x = ±90 lock, where the angles read back differ but the rotation is the same.
TEST_P(QuaternionRoundTripTest, AnglesGiveTheSameRotationBack) {
    // At the lock y and z turn about the same axis, so many pairs of angles mean one rotation.
    // That is why the rotations are compared and not the angles.
    const Quaternion q = Quaternion::Euler(GetParam());
    const Vector3 angles = q.EulerAngles();
    // The upper end is excluded. The case y = -1e-5 tests this, since 360 - 1e-5 rounds to 360 in
    // a float.
    for (float a : {angles.x, angles.y, angles.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    EXPECT_TRUE(Near(Quaternion::Euler(angles), q)) << GetParam() << " read back as " << angles;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuaternionRoundTripTest,
                         ::testing::Values(Vector3{30, 45, 60}, Vector3{180, 0, 0}, Vector3{90, 30, 0},
                                           Vector3{90, 30, 40}, Vector3{-90, 45, 10}, Vector3{270, 10, 0},
                                           Vector3{89.999f, 10, 70}, Vector3{0, -1e-5f, 0},
                                           Vector3{-400, 725, 1000}));

TEST(QuaternionTest, CompositionAppliesTheRightHandFirst) {
    const Quaternion a = Quaternion::Euler(20, 130, -40);
    const Quaternion b = Quaternion::AngleAxis(75, {1, 2, 3});
    const Vector3 v(0.3f, -2, 5);
    // b turns the vector first and a turns the result.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(a.Inverse() * (a * v), v));
    EXPECT_TRUE(Near(a * a.Inverse(), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()), Quaternion::Euler(0, 90, 0)));
}

struct LookCase {
    Vector3 forward;
    Vector3 up;
};

class QuaternionLookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(QuaternionLookRotationTest, FacesForwardWithUpAsNearAsItCan) {
    const LookCase& c = GetParam();
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // The rotation must have unit length even where the given forward does not, as with (0, 0,
    // -3).
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized())) << q * Vector3::Forward();
    // The turned right axis is square to up, and the turned up axis leans towards it.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), c.up), 0.0f, 1e-4f);
    EXPECT_GE(Vector3::Dot(q * Vector3::Up(), c.up), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuaternionLookRotationTest,
    ::testing::Values(LookCase{{0, 0, 1}, Vector3::Up()}, LookCase{{1, 0, 0}, Vector3::Up()},
                      LookCase{{0, 0, -3}, Vector3::Up()}, LookCase{{1, 1, 1}, Vector3::Up()},
                      LookCase{{-2, -5, 0.5f}, Vector3::Up()}, LookCase{{0, 0, 1}, {1, 1, 0}}));

TEST(QuaternionTest, LookRotationKnownAnswersAndDegenerateInput) {
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    // A zero direction has no length to divide by and gives the identity.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
    // Looking straight up or down: forward still lands on the direction.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    // Here forward is parallel to world up, which therefore cannot settle the roll, so only the
    // forward direction is checked.
    EXPECT_TRUE(Near(Quaternion::LookRotation({0, -2, 0}) * Vector3::Forward(), Vector3::Down()));
}

struct FromToCase {
    Vector3 from;
    Vector3 to;
};

class QuaternionFromToTest : public ::testing::TestWithParam<FromToCase> {};

TEST_P(QuaternionFromToTest, TakesFromOntoTo) {
    const FromToCase& c = GetParam();
    // A rotation keeps length, so from is normalized before turning and to before comparing. (0,
    // 0, 2) and (0, 0, 5) then count as the same direction.
    const Vector3 turned = Quaternion::FromToRotation(c.from, c.to) * c.from.Normalized();
    EXPECT_TRUE(Near(turned, c.to.Normalized())) << turned;
}

// The last three pairs are exact opposites, whose cross product is zero and gives no axis. Any
// half turn square to from will do, so only the direction it lands on is checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuaternionFromToTest,
    ::testing::Values(FromToCase{Vector3::Right(), Vector3::Forward()}, FromToCase{{1, 2, 3}, {-3, 0, 1}},
                      FromToCase{{0, 0, 2}, {0, 0, 5}}, FromToCase{Vector3::Forward(), Vector3::Back()},
                      FromToCase{Vector3::Right(), Vector3::Left()}, FromToCase{{1, 1, 0}, {-1, -1, 0}}));

TEST(QuaternionTest, SlerpAndRotateTowardsTakeTheShortArc) {
    const Quaternion quarter = Quaternion::Euler(0, 90, 0);
    // Negating all four components leaves the rotation the same, but its dot product with the
    // identity becomes negative. A blend that ignored this would go round by 270 degrees instead
    // of 90.
    const Quaternion negatedQuarter(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Identity(), quarter, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(
        Near(Quaternion::Slerp(Quaternion::Identity(), negatedQuarter, 0.5f), Quaternion::Euler(0, 45, 0)));
    // A blend above 1 stops at the end.
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Identity(), quarter, 3.0f), quarter));

    const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), quarter, 10.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), step), 10.0f, 1e-3f);
    // Only 90 degrees are left, so a limit of 100 ends on the target instead of passing it.
    EXPECT_TRUE(Near(Quaternion::RotateTowards(Quaternion::Identity(), quarter, 100.0f), quarter));
}

TEST(QuaternionTest, AngleIsPreciseForSmallAndLargeTurns) {
    // The cosine of half so small an angle rounds to 1 in a float, so an arccosine of the dot
    // product would give 0 here and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    // The angle is the shorter way round: 20 degrees from 10 to 350, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(180, 0, 0)), 180.0f, 1e-3f);
}

} // namespace
} // namespace Engine
