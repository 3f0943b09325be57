#include "engine/math/Quaternion.h"

#include <cmath>

namespace Engine {
namespace {

constexpr Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}
constexpr Quaternion Conjugate(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// The rotation whose matrix has the given orthonormal columns (the images of x, y and z).
Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    // Divide by the largest of the four possible pivots to stay accurate.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4.0f).Normalized();
    }
    if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        return Quaternion(s / 4.0f, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s).Normalized();
    }
    if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        return Quaternion((m01 + m10) / s, s / 4.0f, (m12 + m21) / s, (m02 - m20) / s).Normalized();
    }
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    return Quaternion((m02 + m20) / s, (m12 + m21) / s, s / 4.0f, (m10 - m01) / s).Normalized();
}

// An angle in degrees folded into [0, 360).
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped) + 0.0f; // + 0 turns -0 into 0
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    // Work in double on the normalised quaternion so that angles near the x = ±90 lock stay exact.
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0) return Vector3::Zero();
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz), m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy), m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz), m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    const double sinX = -m12;
    const double cosX = std::hypot(m10, m11);
    double angleX = std::atan2(sinX, cosX), angleY = 0.0, angleZ = 0.0;
    if (cosX > 1e-9) {
        angleY = std::atan2(m02, m22);
        angleZ = std::atan2(m10, m11);
    } else {
        // y and z turn about the same axis here; only their sum or difference is defined.
        angleY = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(angleX * kToDegrees), WrapDegrees(angleY * kToDegrees),
            WrapDegrees(angleZ * kToDegrees)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero()) return Identity();
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    const Vector3 v = unit * std::sin(half);
    return {v.x, v.y, v.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    const Vector3 right = Vector3::Cross(up, f);
    if (right.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
    const Vector3 r = right.Normalized();
    return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float cosine = Vector3::Dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any axis square to them.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + cosine).Normalized();
}

Quaternion Quaternion::Inverse() const {
    const float sqrLength = Dot(*this, *this);
    if (sqrLength == 0.0f) return Identity();
    return Scaled(Conjugate(*this), 1.0f / sqrLength);
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-12f) return Identity();
    return Scaled(*this, 1.0f / length);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The half angle of the difference a⁻¹ b, read with atan2 so that small angles stay precise.
    const Quaternion d = Conjugate(a) * b;
    const float sinHalf = Vector3(d.x, d.y, d.z).Magnitude();
    return 2.0f * std::atan2(sinHalf, std::fabs(d.w)) * Mathf::kRad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    Quaternion end = b;
    if (cosine < 0.0f) { // q and -q are the same rotation: take the shorter way round
        end = Scaled(b, -1.0f);
        cosine = -cosine;
    }
    float weightA = 1.0f - t, weightB = t;
    if (cosine < 0.9995f) { // otherwise the arc is so short that a straight blend is as good
        const float theta = std::acos(cosine);
        const float sinTheta = std::sin(theta);
        weightA = std::sin((1.0f - t) * theta) / sinTheta;
        weightB = std::sin(t * theta) / sinTheta;
    }
    return Quaternion(a.x * weightA + end.x * weightB, a.y * weightA + end.y * weightB,
                      a.z * weightA + end.z * weightB, a.w * weightA + end.w * weightB)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

bool Near(const Quaternion& a, const Quaternion& b, float eps) {
    const float s = Quaternion::Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return std::fabs(a.x - s * b.x) <= eps && std::fabs(a.y - s * b.y) <= eps &&
           std::fabs(a.z - s * b.z) <= eps && std::fabs(a.w - s * b.w) <= eps;
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace Engine
