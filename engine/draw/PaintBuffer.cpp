/*
 * Builds flat and shaded shapes as coloured, textured triangles in one shared list of vertices and
 * indices. Shape calls add to that list, with indices counted from its start, so several shapes
 * can go out in one draw call. Submit hands the batch to the painter under a single image and
 * blend, then empties it, so shapes needing another image or blend must wait until after it.
 */
#include "engine/draw/PaintBuffer.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {
namespace {

constexpr int kDiscSides = 24;
constexpr int kGlowSides = 10;

// Unit circle points, worked out once.
template <int Sides> const std::array<Vector2, Sides>& Circle() {
    // The last angle stops one step short of a full turn, so the first point is not repeated; the
    // fans close by wrapping their index instead.
    static const std::array<Vector2, Sides> points = [] {
        std::array<Vector2, Sides> result{};
        for (int i = 0; i < Sides; ++i) {
            const float angle = 2 * Mathf::kPi * static_cast<float>(i) / Sides;
            result[static_cast<size_t>(i)] = {std::cos(angle), std::sin(angle)};
        }
        return result;
    }();
    return points;
}

Vector2 On(Vector2 centre, Vector2 axisX, Vector2 axisY, Vector2 unit) {
    return centre + axisX * unit.x + axisY * unit.y;
}

} // namespace

// Alpha is left alone, and channels are held to 0 … 1, so a factor above 1 brightens only until a
// channel is full: 0.95 at 1.08 gives 1.
Color Shade(Color color, float factor) {
    return {Mathf::Clamp01(color.r * factor), Mathf::Clamp01(color.g * factor),
            Mathf::Clamp01(color.b * factor), color.a};
}

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

void PaintBuffer::Submit(Painter& painter, ImageId image, Blend blend) {
    // A batch without triangles makes no painter call, but is still cleared.
    if (!indices.empty()) painter.DrawTriangles(image, vertices, indices, blend);
    Clear();
}

// Corners must go round the outline, since the quad is split along the diagonal from the first to
// the third; these take uvMin and uvMax.
void PaintBuffer::Quad(const std::array<Vector2, 4>& corners, Color color, Vector2 uvMin, Vector2 uvMax) {
    const int a = Add(corners[0], color, uvMin);
    const int b = Add(corners[1], color, {uvMax.x, uvMin.y});
    const int c = Add(corners[2], color, uvMax);
    const int d = Add(corners[3], color, {uvMin.x, uvMax.y});
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void PaintBuffer::Quad(const std::array<Vector2, 4>& corners, const std::array<Color, 4>& colors) {
    const int a = Add(corners[0], colors[0]);
    const int b = Add(corners[1], colors[1]);
    const int c = Add(corners[2], colors[2]);
    const int d = Add(corners[3], colors[3]);
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void PaintBuffer::Disc(Vector2 centre, Vector2 axisX, Vector2 axisY, Color inner, Color outer) {
    const int middle = Add(centre, inner);
    const int first = static_cast<int>(vertices.size());
    for (const Vector2 unit : Circle<kDiscSides>())
        Add(On(centre, axisX, axisY, unit), outer);
    // The remainder joins the last side to the first: with 24 sides, i = 23 uses ring points 23
    // and 0.
    for (int i = 0; i < kDiscSides; ++i)
        Triangle(middle, first + i, first + (i + 1) % kDiscSides);
}

void PaintBuffer::TexturedDisc(Vector2 centre, Vector2 axisX, Vector2 axisY, Color tint) {
    const int middle = Add(centre, tint, {0.5f, 0.5f});
    const int first = static_cast<int>(vertices.size());
    // Texture coordinates follow the axes, not the screen, so the picture turns and stretches with
    // them: unit (-1, 0) reads (0, 0.5).
    for (const Vector2 unit : Circle<kDiscSides>())
        Add(On(centre, axisX, axisY, unit), tint, {0.5f + 0.5f * unit.x, 0.5f + 0.5f * unit.y});
    for (int i = 0; i < kDiscSides; ++i)
        Triangle(middle, first + i, first + (i + 1) % kDiscSides);
}

void PaintBuffer::LitBall(Vector2 centre, Vector2 axisX, Vector2 axisY, Color color) {
    const float radius = std::sqrt(std::max(axisX.SqrMagnitude(), axisY.SqrMagnitude()));
    const Vector2 light = kLightDirection * radius;
    const float alpha = color.a;

    // The body: a bright spot towards the light, the colour itself around it, and a rim that
    // darkens away from the light.
    const Vector2 spot = centre + light * 0.3f;
    const int middle = Add(spot, Shade(Color::Lerp(color, Color::White(), 0.35f), 1.0f));
    const int inner = static_cast<int>(vertices.size());
    const auto& circle = Circle<kDiscSides>();
    for (const Vector2 unit : circle) {
        const Vector2 rim = On(centre, axisX, axisY, unit);
        // Measured from the off-centre spot, so the inner ring shifts towards the light too.
        Add(spot + (rim - spot) * 0.62f, Shade(color, 1.08f));
    }
    const int outer = static_cast<int>(vertices.size());
    for (const Vector2 unit : circle) {
        const Vector2 rim = On(centre, axisX, axisY, unit);
        const Vector2 towards = (rim - centre).Normalized();
        const float lit = 0.5f + 0.5f * Vector2::Dot(towards, kLightDirection); // 0 away … 1 towards
        // From 0.5 facing away to 0.85 facing the light, so the rim stays darker than the inner
        // ring.
        Add(rim, Shade(color, 0.5f + 0.35f * lit));
    }
    for (int i = 0; i < kDiscSides; ++i) {
        const int next = (i + 1) % kDiscSides;
        Triangle(middle, inner + i, inner + next);
        Triangle(inner + i, outer + i, outer + next);
        Triangle(inner + i, outer + next, inner + next);
    }

    // The highlight: a small soft window of light.
    Disc(centre + light * 0.42f, axisX * 0.24f, axisY * 0.2f, {1, 1, 1, 0.8f * alpha}, {1, 1, 1, 0});
}

void PaintBuffer::Glow(Vector2 centre, float radius, Color color) {
    const int middle = Add(centre, color);
    const int first = static_cast<int>(vertices.size());
    // The edge keeps the colour and loses only alpha, so the fade does not shift towards black.
    const Color edge = WithAlpha(color, 0);
    for (const Vector2 unit : Circle<kGlowSides>())
        Add(centre + unit * radius, edge);
    for (int i = 0; i < kGlowSides; ++i)
        Triangle(middle, first + i, first + (i + 1) % kGlowSides);
}

} // namespace Engine
