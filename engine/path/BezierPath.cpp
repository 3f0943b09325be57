#include "engine/path/BezierPath.h"

#include "engine/core/Log.h"
#include "engine/math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

namespace Engine {
namespace {

constexpr float kTableStep = 0.02f;      // wanted distance between table entries
constexpr int kMaxTableSteps = 1 << 16;  // longer paths get a coarser step instead
constexpr float kSampleSpacing = 0.005f; // fine sampling, well below the table step
constexpr int kMinSamplesPerSegment = 8;
constexpr int kMaxSamplesPerSegment = 4096;

Vector2 FlatXZ(Vector3 v) {
    return {v.x, v.z};
}

float Cross2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float sqrLength = ab.SqrMagnitude();
    const float u = sqrLength > 0.0f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / sqrLength) : 0.0f;
    return Vector2::Distance(p, a + ab * u);
}

// True when the two segments cross at a point inside both.
bool SegmentsCross(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {
    const float sideA0 = Cross2(b1 - b0, a0 - b0), sideA1 = Cross2(b1 - b0, a1 - b0);
    const float sideB0 = Cross2(a1 - a0, b0 - a0), sideB1 = Cross2(a1 - a0, b1 - a0);
    return sideA0 * sideA1 < 0.0f && sideB0 * sideB1 < 0.0f;
}

float SegmentDistance(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {
    if (SegmentsCross(a0, a1, b0, b1)) return 0.0f;
    return std::min({PointSegmentDistance(a0, b0, b1), PointSegmentDistance(a1, b0, b1),
                     PointSegmentDistance(b0, a0, a1), PointSegmentDistance(b1, a0, a1)});
}

struct BoundsXZ {
    float minX, maxX, minZ, maxZ;
};

BoundsXZ SegmentBounds(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z), std::max(a.z, b.z)};
}

} // namespace

BezierPath::BezierPath(std::vector<Vector3> points, bool isClosed)
    : controlPoints(std::move(points)), closed(isClosed) {
    UseValidPrefix();
    BuildTable();
}

void BezierPath::UseValidPrefix() {
    const size_t given = controlPoints.size();
    size_t used = 0;
    bool usedClosed = false;
    if (closed && given >= 6) {
        used = given - given % 3;
        usedClosed = true;
    } else if (given >= 4) {
        used = given - (given - 1) % 3;
    }
    if (used == 0 || used != given || usedClosed != closed) {
        const std::string shape =
            closed ? "a closed path needs 3n points, n >= 2" : "an open path needs 3n + 1 points, n >= 1";
        const std::string fallback = used == 0 ? "a single point"
                                               : "the first " + std::to_string(used) +
                                                     (usedClosed ? " as a closed path" : " as an open path");
        Log::Error("BezierPath: " + std::to_string(given) + " control points do not fit (" + shape +
                   "); using " + fallback);
    }
    closed = usedClosed;
    if (used == 0)
        controlPoints = {controlPoints.empty() ? Vector3::Zero() : controlPoints.front()};
    else
        controlPoints.resize(used);
}

int BezierPath::SegmentCount() const {
    const int count = static_cast<int>(controlPoints.size());
    if (count < 4) return 0;
    return closed ? count / 3 : (count - 1) / 3;
}

// Point `index` (0 anchor, 1 and 2 controls, 3 next anchor) of a segment; a closed path's last
// segment ends at anchor0.
Vector3 BezierPath::SegmentPoint(int segment, int index) const {
    const size_t at = static_cast<size_t>(segment * 3 + index);
    return controlPoints[at % controlPoints.size()];
}

void BezierPath::BuildTable() {
    const int segments = SegmentCount();
    tablePoints = {controlPoints.front()};
    tableDirections = {Vector3::Forward()};
    length = step = 0.0f;
    if (segments == 0) return;

    // Fine samples along every segment, with the distance from the start summed in double.
    struct Sample {
        int segment;
        float t;
        Vector3 point;
        double distance;
    };
    const auto sampleCount = [&](int s) {
        const Vector3 p0 = SegmentPoint(s, 0), p1 = SegmentPoint(s, 1), p2 = SegmentPoint(s, 2),
                      p3 = SegmentPoint(s, 3);
        const float polygon =
            Vector3::Distance(p0, p1) + Vector3::Distance(p1, p2) + Vector3::Distance(p2, p3);
        return Mathf::Clamp(static_cast<int>(std::ceil(polygon / kSampleSpacing)), kMinSamplesPerSegment,
                            kMaxSamplesPerSegment);
    };
    size_t sampleTotal = 1;
    for (int s = 0; s < segments; ++s)
        sampleTotal += static_cast<size_t>(sampleCount(s));
    std::vector<Sample> samples;
    samples.reserve(sampleTotal);
    samples.push_back({0, 0.0f, controlPoints.front(), 0.0});
    for (int s = 0; s < segments; ++s) {
        const Vector3 p0 = SegmentPoint(s, 0), p1 = SegmentPoint(s, 1), p2 = SegmentPoint(s, 2),
                      p3 = SegmentPoint(s, 3);
        const int count = sampleCount(s);
        for (int i = 1; i <= count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const Vector3 point = EvaluateCubic(p0, p1, p2, p3, t);
            const double distance = samples.back().distance + Vector3::Distance(samples.back().point, point);
            samples.push_back({s, t, point, distance});
        }
    }
    const double total = samples.back().distance;
    if (!(total > 0.0)) return; // every control point in one place

    const int steps = Mathf::Clamp(static_cast<int>(std::ceil(total / kTableStep)), 1, kMaxTableSteps);
    length = static_cast<float>(total);
    step = static_cast<float>(total / steps);
    tablePoints.assign(static_cast<size_t>(steps) + 1, Vector3::Zero());
    tableDirections.assign(tablePoints.size(), Vector3::Forward());

    // Walk the samples once; each entry lies between samples[j] and samples[j + 1].
    size_t j = 0;
    for (int k = 0; k <= steps; ++k) {
        const double target = total * k / steps;
        while (j + 2 < samples.size() && samples[j + 1].distance < target)
            ++j;
        const Sample& a = samples[j];
        const Sample& b = samples[j + 1];
        const double span = b.distance - a.distance;
        const float f =
            span > 0.0 ? static_cast<float>(std::clamp((target - a.distance) / span, 0.0, 1.0)) : 0.0f;
        // The curve parameter there, on b's segment (a may be the previous segment's end).
        const float fromT = a.segment == b.segment ? a.t : 0.0f;
        const float t = fromT + (b.t - fromT) * f;
        const Vector3 p0 = SegmentPoint(b.segment, 0), p1 = SegmentPoint(b.segment, 1);
        const Vector3 p2 = SegmentPoint(b.segment, 2), p3 = SegmentPoint(b.segment, 3);
        tablePoints[k] = EvaluateCubic(p0, p1, p2, p3, t);

        // The derivative vanishes where a control sits on its anchor; the fine chord stands in.
        Vector3 direction = CubicDerivative(p0, p1, p2, p3, t).Normalized();
        if (direction == Vector3::Zero()) direction = (b.point - a.point).Normalized();
        if (direction == Vector3::Zero() && k > 0) direction = tableDirections[k - 1];
        if (direction != Vector3::Zero()) tableDirections[k] = direction;
    }
}

float BezierPath::MapDistance(float distance, EndOfPathInstruction end) const {
    if (!(length > 0.0f)) return 0.0f;
    float mapped = 0.0f;
    switch (end) {
    case EndOfPathInstruction::Loop:
        mapped = Mathf::Repeat(distance, length);
        break;
    case EndOfPathInstruction::Reverse:
        mapped = Mathf::PingPong(distance, length);
        break;
    case EndOfPathInstruction::Stop:
        mapped = Mathf::Clamp(distance, 0.0f, length);
        break;
    }
    return std::isnan(mapped) ? 0.0f : mapped;
}

float BezierPath::TableIndex(float distance, EndOfPathInstruction end) const {
    if (!(step > 0.0f)) return 0.0f;
    const float index = MapDistance(distance, end) / step;
    const float last = static_cast<float>(tablePoints.size() - 1);
    return index > 0.0f ? std::min(index, last) : 0.0f;
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    if (tablePoints.size() < 2) return tablePoints.front();
    const float index = TableIndex(distance, end);
    const size_t i = std::min(static_cast<size_t>(index), tablePoints.size() - 2);
    return Vector3::LerpUnclamped(tablePoints[i], tablePoints[i + 1], index - static_cast<float>(i));
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    if (tableDirections.size() < 2) return tableDirections.front();
    const float index = TableIndex(distance, end);
    const size_t i = std::min(static_cast<size_t>(index), tableDirections.size() - 2);
    const float f = index - static_cast<float>(i);
    const Vector3 blended =
        Vector3::LerpUnclamped(tableDirections[i], tableDirections[i + 1], f).Normalized();
    if (blended != Vector3::Zero()) return blended;
    return f < 0.5f ? tableDirections[i] : tableDirections[i + 1]; // a cusp: the two point opposite ways
}

BezierPath::Closest BezierPath::FindClosest(Vector3 p) const {
    Closest best{tablePoints.front(), 0.0f};
    float bestSqrDistance = (p - best.point).SqrMagnitude();
    for (size_t k = 0; k + 1 < tablePoints.size(); ++k) {
        const Vector3 a = tablePoints[k];
        const Vector3 ab = tablePoints[k + 1] - a;
        const float sqrLength = ab.SqrMagnitude();
        const float u = sqrLength > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / sqrLength) : 0.0f;
        const Vector3 point = a + ab * u;
        const float sqrDistance = (p - point).SqrMagnitude();
        if (sqrDistance < bestSqrDistance) {
            bestSqrDistance = sqrDistance;
            best = {point, (static_cast<float>(k) + u) * step};
        }
    }
    return best;
}

Vector3 BezierPath::GetClosestPointOnPath(Vector3 p) const {
    return FindClosest(p).point;
}

float BezierPath::GetClosestDistanceAlongPath(Vector3 p) const {
    return FindClosest(p).distance;
}

bool BezierPath::SelfIntersectsXZ(float minSeparation) const {
    const int segments = static_cast<int>(tablePoints.size()) - 1;
    if (segments < 3) return false;
    const float reach = std::max(minSeparation, 0.0f);
    // On a bend of radius reach / 2 or more, points less than reach * pi / 2 apart along the path
    // are at least reach apart; so only stretches further apart than that are compared.
    const int neighbourSteps = std::max(1, static_cast<int>(std::ceil(reach * Mathf::kPi * 0.5f / step)));
    const auto stepsBetween = [&](int i, int j) {
        const int apart = std::abs(i - j) - 1;
        return closed ? std::min(apart, segments - std::abs(i - j) - 1) : apart;
    };
    // Two table segments are measured when their bounds come within reach on both axes.
    const auto withinReach = [reach](const BoundsXZ& a, const BoundsXZ& b) {
        return b.minX <= a.maxX + reach && a.minX <= b.maxX + reach && b.minZ <= a.maxZ + reach &&
               a.minZ <= b.maxZ + reach;
    };
    std::vector<BoundsXZ> bounds(static_cast<size_t>(segments));
    for (int k = 0; k < segments; ++k)
        bounds[k] = SegmentBounds(tablePoints[k], tablePoints[k + 1]);

    // Runs of kChunk table segments in a row, with the bounds around each; runs are swept along
    // x and only runs whose bounds come near each other have their segments compared. Runs are
    // compared with a little more than reach, so that rounding in the bounds of a run never
    // leaves out a pair of segments that the test above would measure.
    constexpr int kChunk = 16;
    const int chunks = (segments + kChunk - 1) / kChunk;
    std::vector<BoundsXZ> chunkBounds(static_cast<size_t>(chunks));
    for (int c = 0; c < chunks; ++c) {
        BoundsXZ& box = chunkBounds[c];
        box = bounds[static_cast<size_t>(c * kChunk)];
        for (int k = c * kChunk + 1; k < std::min(segments, (c + 1) * kChunk); ++k) {
            box.minX = std::min(box.minX, bounds[k].minX);
            box.maxX = std::max(box.maxX, bounds[k].maxX);
            box.minZ = std::min(box.minZ, bounds[k].minZ);
            box.maxZ = std::max(box.maxZ, bounds[k].maxZ);
        }
    }
    const float chunkReach = reach * 1.001f + 1e-4f;
    std::vector<int> order(static_cast<size_t>(chunks));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return chunkBounds[a].minX < chunkBounds[b].minX; });

    const auto segmentsMeet = [&](int i, int j) {
        if (stepsBetween(i, j) < neighbourSteps || !withinReach(bounds[i], bounds[j])) return false;
        const float distance = SegmentDistance(FlatXZ(tablePoints[i]), FlatXZ(tablePoints[i + 1]),
                                               FlatXZ(tablePoints[j]), FlatXZ(tablePoints[j + 1]));
        return distance < reach || distance == 0.0f;
    };
    const auto chunksMeet = [&](int a, int b) {
        const int firstA = a * kChunk, endA = std::min(segments, firstA + kChunk);
        const int firstB = b * kChunk, endB = std::min(segments, firstB + kChunk);
        // No pair of the two runs lies far enough apart along the path to count.
        const int mostApart = std::max(std::abs(endB - 1 - firstA), std::abs(endA - 1 - firstB)) - 1;
        if (mostApart < neighbourSteps) return false;
        for (int i = firstA; i < endA; ++i) {
            const BoundsXZ& box = bounds[i];
            const BoundsXZ& other = chunkBounds[b];
            if (other.minX > box.maxX + chunkReach || box.minX > other.maxX + chunkReach ||
                other.minZ > box.maxZ + chunkReach || box.minZ > other.maxZ + chunkReach)
                continue;
            for (int j = firstB; j < endB; ++j)
                if (i != j && segmentsMeet(i, j)) return true;
        }
        return false;
    };

    for (size_t a = 0; a < order.size(); ++a) {
        const BoundsXZ& first = chunkBounds[order[a]];
        for (size_t b = a; b < order.size() && chunkBounds[order[b]].minX <= first.maxX + chunkReach; ++b) {
            const BoundsXZ& second = chunkBounds[order[b]];
            if (second.minZ > first.maxZ + chunkReach || first.minZ > second.maxZ + chunkReach) continue;
            if (chunksMeet(order[a], order[b])) return true;
        }
    }
    return false;
}

float BezierPath::MinDistanceToXZ(Vector3 point) const {
    const Vector2 p = FlatXZ(point);
    float best = Vector2::Distance(p, FlatXZ(tablePoints.front()));
    for (size_t k = 0; k + 1 < tablePoints.size(); ++k)
        best = std::min(best, PointSegmentDistance(p, FlatXZ(tablePoints[k]), FlatXZ(tablePoints[k + 1])));
    return best;
}

Vector3 BezierPath::EvaluateCubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 BezierPath::CubicDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}

} // namespace Engine
