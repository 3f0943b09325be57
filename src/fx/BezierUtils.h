#pragma once
// Bezier curves: a quadratic curve sampled into a list of points, and a curve of any degree
// evaluated by repeated linear interpolation of its control points.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

class BezierUtils {
public:
    // `segmentNum` points of the quadratic curve from `startPoint` to `endPoint`, evenly spaced
    // in its parameter, both ends included; none for 0 or less, the start point for 1.
    static std::vector<Engine::Vector3> GetBeizerList(Engine::Vector3 startPoint,
                                                      Engine::Vector3 controlPoint, Engine::Vector3 endPoint,
                                                      int segmentNum);

    // The curve through the first `count` control points, sampled at 0, `step`, 2 × `step`, ...
    // up to 1. It runs from the last of those points (at 0) to the first (at 1); with `count`
    // below 2 it is the single point points[0]. Throws std::out_of_range for an empty list, a
    // `count` outside 1 ... points.size() or a step that is not positive.
    static std::vector<Engine::Vector3> draw_bezier_curves(std::span<const Engine::Vector3> points, int count,
                                                           float step);

private:
    // The quadratic curve at t (named as the makers named it).
    static Engine::Vector3 CalculateCubicBezierPoint(float t, Engine::Vector3 p0, Engine::Vector3 p1,
                                                     Engine::Vector3 p2);
    static Engine::Vector3 bezier_interpolation_func(float t, std::span<const Engine::Vector3> points,
                                                     int count);
    // n over k.
    static uint64_t calc_combination_number(int n, int k);
};
