/*
 * Builds and applies 4x4 transforms for column vectors: translation sits in column 3, and in a * b
 * the transform b acts first. The factories produce model, view and projection matrices, which are
 * combined with operator* and applied through the Multiply methods. Those differ in what they use:
 * MultiplyPoint takes the whole matrix and divides by w, MultiplyPoint3x4 leaves out the bottom
 * row, and MultiplyVector leaves out the translation too.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 result = Identity();
    result(0, 3) = offset.x;
    result(1, 3) = offset.y;
    result(2, 3) = offset.z;
    return result;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // The columns are the images of the three axes.
    const Vector3 columns[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                                rotation * Vector3::Forward()};
    Matrix4x4 result = Identity();
    for (int col = 0; col < 3; ++col) {
        result(0, col) = columns[col].x;
        result(1, col) = columns[col].y;
        result(2, col) = columns[col].z;
    }
    return result;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 result = Identity();
    result(0, 0) = scale.x;
    result(1, 1) = scale.y;
    result(2, 2) = scale.z;
    return result;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    Matrix4x4 result = Rotate(rotation);
    const float factors[3] = {scale.x, scale.y, scale.z};
    // Scaling the columns equals Rotate * Scale, so the scale acts along the object's own axes
    // before it is turned. If the rotation takes X to Y, a scale.x of 2 makes column 0 (0, 2, 0).
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            result(row, col) *= factors[col];
    // Written after the scaling and outside its 3x3 block, so the position itself is never scaled.
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    // The cotangent of half the vertical angle: 90 degrees gives 1. The aspect and the distance
    // between the planes are divisors below, so neither may be 0.
    const float focal = 1.0f / std::tan(fovYDeg * Mathf::kDeg2Rad * 0.5f);
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // Together with the next element this maps the near plane to -1 and the far plane to 1 after
    // the division by w. With planes 1 and 3 the two are 2 and -3: depth 1 gives (2 - 3) / 1 = -1,
    // depth 3 gives (6 - 3) / 3 = 1.
    result(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    result(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    result(3, 2) = 1.0f; // w takes the view depth
    return result;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    const Quaternion cameraRotation = Quaternion::LookRotation(target - eye, up);
    // The inverse of the camera's pose: the eye is moved to the origin first, then the camera's
    // rotation is undone. Swapping the factors would turn the world about the wrong point.
    return Rotate(cameraRotation.Inverse()) * Translate(-eye);
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactors from the 2x2 minors of the top two rows (s) and the bottom two rows (c),
    // worked in double so that projection matrices keep their precision.
    const auto a = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
    const double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    // Each top minor is paired with the bottom minor of the other two columns. For a diagonal of
    // 2, 2, 2, 1 only s0 = 4 and c5 = 2 remain, giving 8.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A matrix without an inverse, such as one with a scale of 0 on an axis, yields the zero
    // matrix. The test is exact, so a tiny determinant still goes on to the division.
    if (det == 0.0 || !std::isfinite(det)) return Zero();

    // The cofactors are already laid out transposed, so only the division by the determinant is
    // left.
    const double inverse[4][4] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
    };
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            result(row, col) = static_cast<float>(inverse[row][col] / det);
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            result(row, col) = (*this)(col, row);
    return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    // Filled in a separate result, since each element needs a full row of a and a full column of
    // b.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            result(row, col) = Vector4::Dot(a.GetRow(row), b.GetColumn(col));
    return result;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {Vector4::Dot(a.GetRow(0), v), Vector4::Dot(a.GetRow(1), v), Vector4::Dot(a.GetRow(2), v),
            Vector4::Dot(a.GetRow(3), v)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 clip = *this * Vector4(point, 1.0f);
    // For a Perspective matrix w is the view depth, so this division does the foreshortening. A
    // point with w of 0 is returned undivided.
    return clip.w == 0.0f ? clip.Xyz() : clip.Xyz() / clip.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    // Matches MultiplyPoint when the bottom row is 0, 0, 0, 1, as TRS and LookAt leave it; a
    // Perspective matrix needs the full version.
    return MultiplyVector(point) + Vector3((*this)(0, 3), (*this)(1, 3), (*this)(2, 3));
}

// Directions have no position, so column 3 is ignored, but scale still applies and the length can
// change.
Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * vector.x + a(0, 1) * vector.y + a(0, 2) * vector.z,
            a(1, 0) * vector.x + a(1, 1) * vector.y + a(1, 2) * vector.z,
            a(2, 0) * vector.x + a(2, 1) * vector.y + a(2, 2) * vector.z};
}

// The tolerance is absolute and per element, so large translations are held to the same eps as
// rotation terms.
bool Near(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (size_t i = 0; i < a.m.size(); ++i)
        if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row)
        out << (row == 0 ? "[" : " ") << matrix.GetRow(row) << (row == 3 ? "]" : "\n");
    return out;
}

} // namespace Engine
