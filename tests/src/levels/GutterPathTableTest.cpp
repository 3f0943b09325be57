// The path table of every shipped gutter layout and of spirals, entry by entry and bit for bit,
// against the plain way of building it: one list of fine samples with their segment, curve
// parameter, point and distance, walked once. The game's positions are read from these tables,
// so a faster build must give the very same floats.
#include "engine/path/BezierPath.h"
#include "engine/path/SpiralPath.h"
#include "frame/AssetsFolder.h"
#include "levels/GutterLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Engine::BezierPath;
using Engine::Vector3;

struct Table {
    float length = 0.0f;
    float step = 0.0f;
    std::vector<Vector3> points;
    std::vector<Vector3> directions;
};

// The table as first written: the same constants and operations as BezierPath's.
Table PlainTable(const BezierPath& path) {
    const std::vector<Vector3>& controls = path.ControlPoints();
    const int segments = path.SegmentCount();
    const auto point = [&](int segment, int index) {
        return controls[static_cast<size_t>(segment * 3 + index) % controls.size()];
    };
    Table table{0.0f, 0.0f, {controls.front()}, {Vector3::Forward()}};
    if (segments == 0) return table;
    struct Sample {
        int segment;
        float t;
        Vector3 point;
        double distance;
    };
    std::vector<Sample> samples{{0, 0.0f, controls.front(), 0.0}};
    for (int s = 0; s < segments; ++s) {
        const Vector3 p0 = point(s, 0), p1 = point(s, 1), p2 = point(s, 2), p3 = point(s, 3);
        const float polygon = Vector3::Distance(p0, p1) + Vector3::Distance(p1, p2) + Vector3::Distance(p2, p3);
        const int count = std::clamp(static_cast<int>(std::ceil(polygon / 0.005f)), 8, 4096);
        for (int i = 1; i <= count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const Vector3 at = BezierPath::EvaluateCubic(p0, p1, p2, p3, t);
            samples.push_back({s, t, at, samples.back().distance + Vector3::Distance(samples.back().point, at)});
        }
    }
    const double total = samples.back().distance;
    if (!(total > 0.0)) return table;
    const int steps = std::clamp(static_cast<int>(std::ceil(total / 0.02f)), 1, 1 << 16);
    table.length = static_cast<float>(total);
    table.step = static_cast<float>(total / steps);
    table.points.assign(static_cast<size_t>(steps) + 1, Vector3::Zero());
    table.directions.assign(table.points.size(), Vector3::Forward());
    size_t j = 0;
    for (int k = 0; k <= steps; ++k) {
        const double target = total * k / steps;
        while (j + 2 < samples.size() && samples[j + 1].distance < target)
            ++j;
        const Sample& a = samples[j];
        const Sample& b = samples[j + 1];
        const double span = b.distance - a.distance;
        const float f = span > 0.0 ? static_cast<float>(std::clamp((target - a.distance) / span, 0.0, 1.0)) : 0.0f;
        const float fromT = a.segment == b.segment ? a.t : 0.0f;
        const float t = fromT + (b.t - fromT) * f;
        const Vector3 p0 = point(b.segment, 0), p1 = point(b.segment, 1);
        const Vector3 p2 = point(b.segment, 2), p3 = point(b.segment, 3);
        table.points[k] = BezierPath::EvaluateCubic(p0, p1, p2, p3, t);
        Vector3 direction = BezierPath::CubicDerivative(p0, p1, p2, p3, t).Normalized();
        if (direction == Vector3::Zero()) direction = (b.point - a.point).Normalized();
        if (direction == Vector3::Zero() && k > 0) direction = table.directions[k - 1];
        if (direction != Vector3::Zero()) table.directions[k] = direction;
    }
    return table;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameTable(const BezierPath& path, const std::string& name) {
    const Table plain = PlainTable(path);
    EXPECT_TRUE(SameBits(path.Length(), plain.length)) << name;
    EXPECT_TRUE(SameBits(path.TableStep(), plain.step)) << name;
    ASSERT_EQ(path.TablePoints().size(), plain.points.size()) << name;
    ASSERT_EQ(path.TableDirections().size(), plain.directions.size()) << name;
    int mismatches = 0;
    for (size_t k = 0; k < plain.points.size() && mismatches < 5; ++k) {
        const Vector3 p = path.TablePoints()[k], q = plain.points[k];
        const Vector3 d = path.TableDirections()[k], e = plain.directions[k];
        const bool same = SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z) && SameBits(d.x, e.x) &&
                          SameBits(d.y, e.y) && SameBits(d.z, e.z);
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << name << ": entry " << k << " differs";
        }
    }
}

TEST(GutterPathTableTest, EveryShippedLayoutGivesThePlainTable) {
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number) {
        const GutterLayouts::Result result =
            GutterLayouts::ReadFile(Frame::AssetsFolder() / (GutterLayouts::ResourcePath(number) + ".json"));
        ASSERT_TRUE(result.Ok()) << result.error;
        ExpectSameTable(BezierPath(result.layout.path), "layout " + std::to_string(number));
    }
}

TEST(GutterPathTableTest, SpiralsAndOddShapesGiveThePlainTable) {
    // Long spirals reach the table's largest step count and the segments' largest sample count;
    // controls on their anchors make the derivative vanish at the ends; a closed path's last
    // segment runs back to the start; a path of one place has no length.
    const std::vector<std::pair<std::string, BezierPath>> paths = {
        {"spiral 50", Engine::SpiralPath(50.0f)},
        {"spiral 400", Engine::SpiralPath(400.0f)},
        {"spiral 2000", Engine::SpiralPath(2000.0f, 4.0f, 10.0f)},
        {"controls on anchors", BezierPath({{0, 0, 0}, {0, 0, 0}, {5, 0, 5}, {5, 0, 5}, {5, 0, 5}, {9, 0, 1}, {9, 0, 1}})},
        {"long straight segment", BezierPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {40, 0, 0}})},
        {"closed", BezierPath({{3, 0, 0}, {3, 0, 2}, {2, 0, 3}, {0, 0, 3}, {-3, 0, 3}, {-3, 0, -3}}, true)},
        {"one place", BezierPath({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}})},
    };
    for (const auto& [name, path] : paths)
        ExpectSameTable(path, name);
}

} // namespace
