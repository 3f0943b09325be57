#pragma once
// Column-major 4x4 float matrix for object transforms and cameras.
//
// Columns are stored one after another: element (row, col) is m[col * 4 + row], and a matrix
// applies to column vectors, so (A * B) * v == A * (B * v).
//
// Camera convention: view space is the camera's own space in the left-handed, y-up world, the
// camera looking along +z. Perspective() maps it to clip space with the OpenGL depth range:
// after the divide by w (which is the view depth z), x and y run from -1 to 1 across the view
// (+y up) and z runs from -1 at the near plane to +1 at the far plane.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <array>
#include <ostream>

namespace Engine {

struct Matrix4x4 {
    std::array<float, 16> m{}; // all zero

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 result;
        result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
        return result;
    }

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr Vector4 GetColumn(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Scales, then rotates, then moves: Translate(position) * Rotate(rotation) * Scale(scale).
    static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);

    // Projection of view space to clip space (see the convention above); fovYDeg is the full
    // vertical field of view in degrees and aspect is width / height.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    // World-to-view matrix of a camera at eye looking at target, its up as near to `up` as the
    // view allows: the inverse of TRS(eye, Quaternion::LookRotation(target - eye, up), One).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    // The inverse; the zero matrix if this one cannot be inverted.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);

    // A point through the full matrix, divided by the resulting w (not divided when w is 0).
    Vector3 MultiplyPoint(Vector3 point) const;
    // A point through an affine matrix: the bottom row is ignored and no divide happens.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // A direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

// Every element within eps of the other's.
bool Near(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f);

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

} // namespace Engine
