/*
 * Samples Bezier curves into lists of points in two ways. GetBeizerList spreads a fixed number of
 * points over a quadratic formula, while draw_bezier_curves walks the parameter by a given step
 * and evaluates each point recursively. The two run in opposite directions over their control
 * points.
 */
#include "fx/BezierUtils.h"

#include <stdexcept>

using Engine::Vector3;

std::vector<Vector3> BezierUtils::GetBeizerList(Vector3 startPoint, Vector3 controlPoint, Vector3 endPoint,
                                                int segmentNum) {
    std::vector<Vector3> list;
    // With 5 points, t takes the values 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < segmentNum; ++i) {
        // A single point cannot be spread over the curve: it is the start.
        const float t = segmentNum > 1 ? static_cast<float>(i) / static_cast<float>(segmentNum - 1) : 0.0f;
        list.push_back(CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint));
    }
    return list;
}

std::vector<Vector3> BezierUtils::draw_bezier_curves(std::span<const Vector3> points, int count, float step) {
    // A step that never reaches 1 would sample forever.
    if (!(step > 0)) throw std::out_of_range("draw_bezier_curves: step must be positive");
    std::vector<Vector3> curve;
    float t = 0;
    do {
        // The first pass also checks `points` and `count`, since the called function throws for
        // bad ones.
        curve.push_back(bezier_interpolation_func(t, points, count));
        // A single control point gives the same result at every t, so one sample is enough.
        if (count < 2) break;
        t += step;
    } while (t <= 1);
    return curve;
}

Vector3 BezierUtils::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

Vector3 BezierUtils::bezier_interpolation_func(float t, std::span<const Vector3> points, int count) {
    if (points.empty()) throw std::out_of_range("bezier_interpolation_func: no points");
    if (count < 1 || static_cast<size_t>(count) > points.size())
        throw std::out_of_range("bezier_interpolation_func: count outside the points");
    if (count == 1) return points[0];
    // Each level blends neighbours into one point fewer, until one is left. The first of each pair
    // is weighted by t, so 0 and 10 at t = 0.25 give 7.5, nearer the later point.
    std::vector<Vector3> reduced(static_cast<size_t>(count) - 1);
    for (size_t j = 0; j < reduced.size(); ++j)
        reduced[j] = t * points[j] + (1 - t) * points[j + 1];
    return bezier_interpolation_func(t, reduced, count - 1);
}

uint64_t BezierUtils::calc_combination_number(int n, int k) {
    if (n < 0 || k < 0 || k > n) return 0;
    std::vector<uint64_t> row(static_cast<size_t>(n) + 1, 0);
    row[0] = 1;
    for (int i = 1; i <= n; ++i) {
        row[static_cast<size_t>(i)] = 1;
        for (int j = i - 1; j >= 1; --j)
            row[static_cast<size_t>(j)] += row[static_cast<size_t>(j) - 1];
        row[0] = 1;
    }
    return row[static_cast<size_t>(k)];
}
