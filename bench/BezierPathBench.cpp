#include "engine/path/BezierPath.h"
#include "frame/AssetsFolder.h"
#include "levels/GutterLayouts.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using Engine::BezierPath;
using Engine::Vector3;

// A gutter-like spiral of twelve segments, sixty degrees each, winding inwards.
BezierPath SpiralGutter() {
    constexpr int kSegments = 12;
    constexpr float kTurn = Engine::Mathf::kPi / 3.0f;
    const float handle = 4.0f / 3.0f * std::tan(kTurn / 4.0f); // circle-fitting handle per unit radius
    const auto radiusAt = [](int i) { return 8.0f - 0.4f * static_cast<float>(i); };
    std::vector<Vector3> points;
    for (int i = 0; i <= kSegments; ++i) {
        const float angle = kTurn * static_cast<float>(i), radius = radiusAt(i);
        const Vector3 at(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
        const Vector3 tangent(-std::sin(angle), 0.0f, std::cos(angle));
        if (i > 0) points.push_back(at - tangent * (handle * radius));
        points.push_back(at);
        if (i < kSegments) points.push_back(at + tangent * (handle * radius));
    }
    return BezierPath(points);
}

// One chain ball's look-up per frame: the point at its travelled distance.
void BM_BezierPathGetPointAtDistance(benchmark::State& state) {
    const BezierPath path = SpiralGutter();
    float distance = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPointAtDistance(distance));
        distance += 0.37f;
        if (distance > 2.0f * path.Length()) distance -= 3.0f * path.Length(); // negative distances too
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BezierPathGetPointAtDistance);

} // namespace

namespace {

// The paths of the six shipped gutter layouts, built as the start-up's layout checks build them.
void BM_BuildLayoutPaths(benchmark::State& state) {
    std::vector<std::vector<Engine::Vector3>> layouts;
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number)
        layouts.push_back(
            GutterLayouts::ReadFile(Frame::AssetsFolder() / (GutterLayouts::ResourcePath(number) + ".json"))
                .layout.path);
    for (auto _ : state)
        for (const auto& points : layouts) {
            const Engine::BezierPath path(points);
            benchmark::DoNotOptimize(path.Length());
        }
}
BENCHMARK(BM_BuildLayoutPaths)->Unit(benchmark::kMicrosecond);

} // namespace
