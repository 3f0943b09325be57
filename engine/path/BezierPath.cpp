#include "engine/path/BezierPath.h"

#include "engine/core/Log.h"
#include "engine/math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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
    // Sample 0 is the first control point; sample g >= 1 is sample i = g - first[s] + 1 of
    // count[s] on segment s, at t = i / count[s]. Only the distances are kept: the walk below
    // knows each sample's segment and t from its index.
    std::vector<int> count(static_cast<size_t>(segments));
    std::vector<size_t> first(static_cast<size_t>(segments) + 1);
    first[0] = 1;
    for (int s = 0; s < segments; ++s) {
        const Vector3 p0 = SegmentPoint(s, 0), p1 = SegmentPoint(s, 1), p2 = SegmentPoint(s, 2),
                      p3 = SegmentPoint(s, 3);
        const float polygon =
            Vector3::Distance(p0, p1) + Vector3::Distance(p1, p2) + Vector3::Distance(p2, p3);
        count[s] = Mathf::Clamp(static_cast<int>(std::ceil(polygon / kSampleSpacing)), kMinSamplesPerSegment,
                                kMaxSamplesPerSegment);
        first[s + 1] = first[s] + static_cast<size_t>(count[s]);
    }
    // Kept between paths: a layout's samples take a few hundred kilobytes, and fresh memory of
    // that size costs more in page faults than filling it.
    thread_local std::vector<double> distances;
    distances.resize(first[segments]);
    distances[0] = 0.0;
    {
        // One segment's points and the chord lengths to them, worked out for all its samples at
        // once (each the same operations as EvaluateCubic and Vector3::Distance, so the same
        // floats), then summed in order.
        std::vector<float> xs(kMaxSamplesPerSegment + 1), ys(xs.size()), zs(xs.size()), chords(xs.size());
        Vector3 previous = controlPoints.front();
        for (int s = 0; s < segments; ++s) {
            const Vector3 p0 = SegmentPoint(s, 0), p1 = SegmentPoint(s, 1), p2 = SegmentPoint(s, 2),
                          p3 = SegmentPoint(s, 3);
            const int n = count[s];
            xs[0] = previous.x, ys[0] = previous.y, zs[0] = previous.z;
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                const float u = 1.0f - t;
                const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
                xs[i] = p0.x * w0 + p1.x * w1 + p2.x * w2 + p3.x * w3;
                ys[i] = p0.y * w0 + p1.y * w1 + p2.y * w2 + p3.y * w3;
                zs[i] = p0.z * w0 + p1.z * w1 + p2.z * w2 + p3.z * w3;
            }
            for (int i = 1; i <= n; ++i) {
                const float dx = xs[i - 1] - xs[i], dy = ys[i - 1] - ys[i], dz = zs[i - 1] - zs[i];
                chords[i] = dx * dx + dy * dy + dz * dz;
            }
            int i = 1;
#if defined(__SSE2__)
            // Four roots at once; std::sqrt keeps a check for negative arguments (a sum of
            // squares never is) that stops the compiler doing so.
            for (; i + 3 <= n; i += 4)
                _mm_storeu_ps(&chords[i], _mm_sqrt_ps(_mm_loadu_ps(&chords[i])));
#endif
            for (; i <= n; ++i)
                chords[i] = std::sqrt(chords[i]);
            double* out = &distances[first[s]];
            double sum = out[-1];
            for (int k = 1; k <= n; ++k) {
                sum += chords[k];
                out[k - 1] = sum;
            }
            previous = {xs[n], ys[n], zs[n]};
        }
    }
    const double total = distances.back();
    if (!(total > 0.0)) return; // every control point in one place

    const int steps = Mathf::Clamp(static_cast<int>(std::ceil(total / kTableStep)), 1, kMaxTableSteps);
    length = static_cast<float>(total);
    step = static_cast<float>(total / steps);
    tablePoints.assign(static_cast<size_t>(steps) + 1, Vector3::Zero());
    tableDirections.assign(tablePoints.size(), Vector3::Forward());

    // Segment and t of sample g (g >= 1) on segment s.
    const auto sampleT = [&](int s, size_t g) {
        return static_cast<float>(g - first[s] + 1) / static_cast<float>(count[s]);
    };
    const auto samplePoint = [&](size_t g) {
        if (g == 0) return controlPoints.front();
        const int s = static_cast<int>(std::upper_bound(first.begin(), first.end(), g) - first.begin()) - 1;
        return EvaluateCubic(SegmentPoint(s, 0), SegmentPoint(s, 1), SegmentPoint(s, 2), SegmentPoint(s, 3),
                             sampleT(s, g));
    };
    // Walk the samples once; each entry lies between samples j and j + 1.
    const size_t sampleTotal = distances.size();
    size_t j = 0;
    int segmentB = 0; // segment of sample j + 1
    for (int k = 0; k <= steps; ++k) {
        const double target = total * k / steps;
        while (j + 2 < sampleTotal && distances[j + 1] < target)
            ++j;
        while (j + 1 >= first[segmentB + 1])
            ++segmentB;
        const double aDistance = distances[j], bDistance = distances[j + 1];
        const double span = bDistance - aDistance;
        const float f =
            span > 0.0 ? static_cast<float>(std::clamp((target - aDistance) / span, 0.0, 1.0)) : 0.0f;
        // The curve parameter there, on b's segment (a may be the previous segment's end).
        const float fromT = j >= first[segmentB] ? sampleT(segmentB, j) : 0.0f;
        const float bT = sampleT(segmentB, j + 1);
        const float t = fromT + (bT - fromT) * f;
        const Vector3 p0 = SegmentPoint(segmentB, 0), p1 = SegmentPoint(segmentB, 1);
        const Vector3 p2 = SegmentPoint(segmentB, 2), p3 = SegmentPoint(segmentB, 3);
        tablePoints[k] = EvaluateCubic(p0, p1, p2, p3, t);

        // The derivative vanishes where a control sits on its anchor; the fine chord stands in.
        Vector3 direction = CubicDerivative(p0, p1, p2, p3, t).Normalized();
        if (direction == Vector3::Zero()) direction = (samplePoint(j + 1) - samplePoint(j)).Normalized();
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
