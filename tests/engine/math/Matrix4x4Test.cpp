/*
 * Checks matrices by reaching the same result in two ways: a composed transform against the
 * product of its parts and against plain vector arithmetic, and inverses by going there and back.
 * The projection tests also fix the convention that the view looks along +z, with depth running
 * from -1 at the near plane to 1 at the far one.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

class Matrix4x4TrsTest : public ::testing::TestWithParam<TrsCase> {};

TEST_P(Matrix4x4TrsTest, ScalesRotatesMovesAndInvertsBack) {
    const TrsCase& c = GetParam();
    const Quaternion rotation = Quaternion::Euler(c.euler);
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, rotation, c.scale);
    // The rightmost factor acts first, so a point is scaled, then rotated, then moved.
    EXPECT_TRUE(Near(trs, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) *
                              Matrix4x4::Scale(c.scale)));

    const Vector3 p(0.7f, -1.5f, 2.25f);
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), rotation * Vector3::Scale(c.scale, p) + c.position));
    // A vector is a direction, so the position must not be added, unlike for the point above.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p)));

    const Matrix4x4 inverse = trs.Inverse();
    EXPECT_TRUE(Near(inverse * trs, Matrix4x4::Identity()));
    EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p));
}

// The last case scales x by -1, a mirroring with a negative determinant, which must invert like
// the others.
INSTANTIATE_TEST_SUITE_P(Cases, Matrix4x4TrsTest,
                         ::testing::Values(TrsCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           TrsCase{{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
                                           TrsCase{{-4, 0.5f, 9}, {0, 300, 0}, {2, 0.5f, 3}},
                                           TrsCase{{0, -0.1f, 0}, {90, 10, 0}, {-1, 1, 1}}));

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
    // A y scale of 0 flattens space, so no inverse exists. The answer has to be exactly the zero
    // matrix, not infinities or NaN.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToTheUnitCube) {
    const float fov = 60.0f, aspect = 16.0f / 9.0f, nearPlane = 0.3f, farPlane = 100.0f;
    const Matrix4x4 projection = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    const float halfHeight = std::tan(fov * 0.5f * Mathf::kDeg2Rad);

    EXPECT_TRUE(Near(projection.MultiplyPoint({0, 0, nearPlane}), {0, 0, -1}));
    EXPECT_TRUE(Near(projection.MultiplyPoint({0, 0, farPlane}), {0, 0, 1}));
    const float depth = 10.0f;
    // A point on the upper right edge of the view: at depth 10 the half height is 10 · tan 30° ≈
    // 5.77 and the half width 16/9 of that, about 10.26. Both must map to 1.
    const Vector3 corner(depth * halfHeight * aspect, depth * halfHeight, depth);
    const Vector3 ndc = projection.MultiplyPoint(corner);
    EXPECT_NEAR(ndc.x, 1.0f, 1e-5f);
    EXPECT_NEAR(ndc.y, 1.0f, 1e-5f);

    // Perspective crowds distant depths close to 1, where float rounding costs more distance on
    // the way back, hence the wider tolerance.
    const Matrix4x4 inverse = projection.Inverse();
    for (const Vector3 p : {Vector3{0, 0, nearPlane}, Vector3{-1, 2, 7}, corner, Vector3{3, -4, 80}})
        EXPECT_TRUE(Near(inverse.MultiplyPoint(projection.MultiplyPoint(p)), p, 1e-3f)) << p;
}

TEST(Matrix4x4Test, LookAtViewAndProjectionRoundTripAWorldPoint) {
    const Vector3 eye(0, 12, -8), target(0, 0, 1);
    const Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    // In view space the eye is the origin and the target lies straight ahead on +z at its true
    // distance.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye), Vector3::Zero()));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, Vector3::Distance(eye, target)}));
    // The view matrix undoes the placement of a camera that stands at the eye and faces the
    // target.
    EXPECT_TRUE(
        Near(view, Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::One()).Inverse()));

    // The view stands on the right because it must act before the projection.
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60, 9.0f / 16.0f, 0.3f, 1000) * view;
    const Vector3 world(2.5f, 0, 4);
    const Vector3 ndc = viewProjection.MultiplyPoint(world);
    EXPECT_LT(std::fabs(ndc.x), 1.0f);
    EXPECT_LT(std::fabs(ndc.y), 1.0f);
    EXPECT_TRUE(Near(viewProjection.Inverse().MultiplyPoint(ndc), world, 1e-3f));
}

} // namespace
} // namespace Engine
