#include "engine/path/SpiralPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace Engine {
namespace {

constexpr float kSegmentLength = 2.0f;

struct SpiralPoint {
    Vector3 point;
    Vector3 tangent; // derivative by the angle
};

// r = innerRadius + growth * angle, so turns lie 2 pi growth apart.
SpiralPoint At(float angle, float innerRadius, float growth) {
    const float radius = innerRadius + growth * angle;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {{radius * c, 0, radius * s}, {growth * c - radius * s, 0, growth * s + radius * c}};
}

} // namespace

BezierPath SpiralPath(float length, float armSpacing, float innerRadius) {
    const float growth = std::max(armSpacing, 1e-3f) / (2 * Mathf::kPi);
    const float radius0 = std::max(innerRadius, 0.0f);
    // Anchors from the inside out, each about one segment further along.
    std::vector<float> angles{0};
    float covered = 0;
    while (covered < std::max(length, kSegmentLength)) {
        const float radius = radius0 + growth * angles.back();
        const float step = kSegmentLength / std::sqrt(radius * radius + growth * growth);
        angles.push_back(angles.back() + step);
        covered += kSegmentLength;
    }
    // Out to in: the path starts on the outermost turn. A cubic Hermite span of the curve
    // between two anchors has its controls a third of the angle step along the tangents.
    std::vector<Vector3> points;
    points.reserve(3 * angles.size());
    for (size_t i = angles.size() - 1; i > 0; --i) {
        const float step = angles[i] - angles[i - 1];
        const SpiralPoint from = At(angles[i], radius0, growth);
        const SpiralPoint to = At(angles[i - 1], radius0, growth);
        if (points.empty()) points.push_back(from.point);
        points.push_back(from.point - from.tangent * (step / 3));
        points.push_back(to.point + to.tangent * (step / 3));
        points.push_back(to.point);
    }
    return BezierPath(std::move(points));
}

} // namespace Engine
