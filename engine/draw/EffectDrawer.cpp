#include "engine/draw/EffectDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/draw/DrawContext.h"
#include "engine/draw/MadeImages.h"
#include "engine/draw/ViewProjection.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// ---- Particles -------------------------------------------------------------------------------

// A particle's picture over a square turned on its corner: a round spot looks the same, and
// SDL's software renderer draws it as triangles, which add, where an upright square is copied
// as a rectangle, which does not.
void Spot(PaintBuffer& buffer, Vector2 at, float radius, Color color) {
    const float reach = radius * 1.41422f;
    buffer.Quad(
        {at + Vector2(0, -reach), at + Vector2(reach, 0), at + Vector2(0, reach), at + Vector2(-reach, 0)},
        color);
}

void DrawParticles(const ParticleSystem& system, const ViewProjection& view, DrawContext& context) {
    if (system.ParticleCount() == 0) return;
    const Material* material = system.PeekMaterial();
    const Color tint = MaterialColor(material);
    const Vector3 origin = view.ToPixel(system.transform->Position());
    const float typical = system.startSize * view.PixelsPerUnit(std::max(origin.z, 0.01f));
    const ImageId image =
        material ? ImageFor(context.painter, material->PeekTexture(), {typical, typical}) : 0;
    const ImageId spot = image == 0 ? SoftSpotImage(context.painter) : 0;
    PaintBuffer& buffer = context.buffer;
    for (const Particle& particle : system.Particles()) {
        const Vector3 pixel = view.ToPixel(system.WorldPosition(particle));
        if (!view.Visible(pixel.z)) continue;
        const float fade = particle.lifetime > 0 ? 1 - Mathf::Clamp01(particle.age / particle.lifetime) : 0;
        Color color = particle.color * tint;
        color.a *= fade;
        if (color.a <= 0.004f) continue;
        const float radius = particle.size * 0.5f * view.PixelsPerUnit(pixel.z) * (0.6f + 0.4f * fade);
        const Vector2 at{pixel.x, pixel.y};
        if (image != 0) {
            Spot(buffer, at, radius, color);
            continue;
        }
        // A glow reaching past the particle's size, with a white-hot middle so that a spark
        // reads as light rather than a blot.
        const Color core = WithAlpha(Color::Lerp(color, Color::White(), 0.4f), color.a * 0.4f);
        if (spot != 0) {
            Spot(buffer, at, radius * 2, WithAlpha(color, color.a * 0.2f));
            Spot(buffer, at, radius * 0.9f, core);
            continue;
        }
        buffer.Glow(at, radius * 1.8f, WithAlpha(color, color.a * 0.3f));
        buffer.Glow(at, radius * 0.75f, core);
    }
    buffer.Submit(context.painter, image != 0 ? image : spot, Blend::Add);
}

// ---- Lines -----------------------------------------------------------------------------------

struct LinePoint {
    Vector2 at;     // pixels
    Vector2 across; // to the line's left on screen; longer than 1 at a mitred join
    float halfWidth = 0;
    float along = 0; // pixels from the first point
    Color color;
};

// Drops the points of straight stretches: a point whose neighbours it lies between, within a
// fraction of a pixel, with the same width and colour, adds only triangles (a gutter is drawn
// from a point every quarter of a unit, and most of it runs straight).
void Simplify(std::vector<LinePoint>& points) {
    constexpr float kTolerance = 0.35f; // pixels off the straight line
    if (points.size() < 3) return;
    size_t kept = 0;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const LinePoint& from = points[kept];
        const LinePoint& at = points[i];
        const LinePoint& to = points[i + 1];
        const Vector2 way = to.at - from.at;
        const float length = way.Magnitude();
        const Vector2 off = at.at - from.at;
        const float distance =
            length > 0 ? std::abs(off.x * way.y - off.y * way.x) / length : off.Magnitude();
        const bool same = std::abs(at.halfWidth - from.halfWidth) < 0.05f && at.color == from.color &&
                          at.color == to.color && std::abs(to.halfWidth - from.halfWidth) < 0.05f;
        if (!same || distance > kTolerance) points[++kept] = at;
    }
    points[++kept] = points.back();
    points.resize(kept + 1);
}

// The line's points on screen with their widths and colours. Joins are mitred, the mitre held
// to twice the width so that sharp turns do not spike.
void LayOut(const LineRenderer& line, const ViewProjection& view, Color tint, std::vector<LinePoint>& out) {
    out.clear();
    const std::vector<Vector3> world = line.WorldPositions();
    const size_t count = world.size();
    if (count < 2) return;
    const float last = static_cast<float>(count - 1);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 pixel = view.ToPixel(world[i]);
        if (!view.Visible(pixel.z)) continue;
        const float t = static_cast<float>(i) / last;
        out.push_back({{pixel.x, pixel.y},
                       {},
                       line.WidthAt(t) * 0.5f * view.PixelsPerUnit(pixel.z),
                       0,
                       line.ColorAt(t) * tint});
    }
    if (line.loop && !out.empty()) out.push_back(out.front());
    Simplify(out);
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 before = i > 0 ? (out[i].at - out[i - 1].at).Normalized() : Vector2();
        const Vector2 after = i + 1 < n ? (out[i + 1].at - out[i].at).Normalized() : Vector2();
        const Vector2 segment = after == Vector2::Zero() ? before : after;
        Vector2 direction = (before + after).Normalized();
        if (direction == Vector2::Zero()) direction = segment;
        const Vector2 normal{direction.y, -direction.x};
        const float cosHalf = std::abs(Vector2::Dot(normal, Vector2{segment.y, -segment.x}));
        out[i].across = normal * (1.0f / std::max(cosHalf, 0.5f));
        if (i > 0) out[i].along = out[i - 1].along + Vector2::Distance(out[i].at, out[i - 1].at);
    }
}

// A strip through the points with one vertex per column: offsets across the line in half
// widths (-1 one edge, 1 the other), each coloured by colorOf(point, column).
template <size_t Columns, class ColorOf>
void Strip(PaintBuffer& buffer, const std::vector<LinePoint>& points,
           const std::array<float, Columns>& offsets, ColorOf colorOf) {
    int previous = -1;
    for (const LinePoint& point : points) {
        const int first = static_cast<int>(buffer.Vertices().size());
        for (size_t column = 0; column < Columns; ++column)
            buffer.Add(point.at + point.across * (point.halfWidth * offsets[column]), colorOf(point, column));
        if (previous >= 0)
            for (int column = 0; column + 1 < static_cast<int>(Columns); ++column) {
                buffer.Triangle(previous + column, previous + column + 1, first + column + 1);
                buffer.Triangle(previous + column, first + column + 1, first + column);
            }
        previous = first;
    }
}

// A channel: dark rims, then on each side a wall, lit where it faces the light, and a floor.
void DrawChannel(PaintBuffer& buffer, const std::vector<LinePoint>& points) {
    static constexpr std::array<float, 6> kColumns = {-1.0f, -0.8f, -0.42f, 0.42f, 0.8f, 1.0f};
    Strip(buffer, points, kColumns, [](const LinePoint& point, size_t column) {
        if (column == 0 || column == 5) return Shade(point.color, 0.45f);
        // A wall on the side away from the light faces it.
        const float side = column < 3 ? -1.0f : 1.0f;
        const Vector2 across = point.across.Normalized() * side;
        const float facing = -Vector2::Dot(across, kLightDirection);
        const bool top = column == 1 || column == 4;
        return Shade(point.color, top ? 0.95f + 0.4f * facing : 0.78f + 0.12f * facing);
    });
}

// The texture runs along the line, one repeat per `repeat` pixels, and across its width. Each
// repeat is its own run of quads, so the image never needs to wrap.
void TexturedStrip(PaintBuffer& buffer, const std::vector<LinePoint>& points, float repeat) {
    repeat = std::max(repeat, 1.0f);
    const auto edge = [](const LinePoint& p, float side) { return p.at + p.across * (p.halfWidth * side); };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const LinePoint& p = points[i];
        const LinePoint& q = points[i + 1];
        const float uStart = p.along / repeat, uEnd = q.along / repeat;
        if (uEnd - uStart < 1e-6f) continue;
        for (float u = uStart; u < uEnd;) {
            const float cell = std::floor(u);
            const float next = std::min(uEnd, cell + 1);
            const float s0 = (u - uStart) / (uEnd - uStart), s1 = (next - uStart) / (uEnd - uStart);
            const auto at = [&](float s, float side) {
                return Vector2::LerpUnclamped(edge(p, side), edge(q, side), s);
            };
            const Color c0 = Color::Lerp(p.color, q.color, s0), c1 = Color::Lerp(p.color, q.color, s1);
            const int a = buffer.Add(at(s0, -1), c0, {u - cell, 0});
            const int b = buffer.Add(at(s1, -1), c1, {next - cell, 0});
            const int c = buffer.Add(at(s1, 1), c1, {next - cell, 1});
            const int d = buffer.Add(at(s0, 1), c0, {u - cell, 1});
            buffer.Triangle(a, b, c);
            buffer.Triangle(a, c, d);
            u = next;
        }
    }
}

// A bolt: a wide faint halo, a body and a white-hot core, each fading to nothing at its edges.
void DrawGlowingLine(PaintBuffer& buffer, std::vector<LinePoint>& points) {
    struct Layer {
        float width, alpha, whiteness;
    };
    static constexpr Layer kLayers[] = {{4.0f, 0.22f, 0.0f}, {1.6f, 0.65f, 0.25f}, {0.6f, 1.0f, 0.85f}};
    static constexpr std::array<float, 3> kColumns = {-1.0f, 0.0f, 1.0f};
    for (const Layer& layer : kLayers) {
        for (LinePoint& point : points)
            point.halfWidth *= layer.width;
        Strip(buffer, points, kColumns, [&](const LinePoint& point, size_t column) {
            const Color color = Color::Lerp(point.color, Color::White(), layer.whiteness);
            return WithAlpha(color, column == 1 ? point.color.a * layer.alpha : 0.0f);
        });
        for (LinePoint& point : points)
            point.halfWidth /= layer.width;
    }
}

void DrawLine(const LineRenderer& line, const ViewProjection& view, DrawContext& context) {
    static std::vector<LinePoint> points; // kept between frames: no allocation once grown
    const Material* material = line.PeekMaterial();
    LayOut(line, view, MaterialColor(material), points);
    if (points.size() < 2) return;
    PaintBuffer& buffer = context.buffer;
    const bool glows = line.RenderQueue() >= Material::kTransparentQueue;
    const Blend blend = glows ? Blend::Add : Blend::Alpha;
    if (material) {
        const float width = points.front().halfWidth * 2;
        if (const ImageId image = ImageFor(context.painter, material->PeekTexture(), {width, width})) {
            const float scale = std::max(std::abs(material->MainTextureScale().x), 0.01f);
            TexturedStrip(buffer, points, width / scale);
            buffer.Submit(context.painter, image, blend);
            return;
        }
    }
    if (glows)
        DrawGlowingLine(buffer, points);
    else
        DrawChannel(buffer, points);
    buffer.Submit(context.painter, 0, blend);
}

} // namespace

bool DrawEffectRenderer(const Renderer& renderer, const ViewProjection& view, DrawContext& context) {
    switch (renderer.Kind()) {
    case RendererKind::Particles:
        DrawParticles(static_cast<const ParticleSystem&>(renderer), view, context);
        return true;
    case RendererKind::Line:
        DrawLine(static_cast<const LineRenderer&>(renderer), view, context);
        return true;
    default:
        return false;
    }
}

} // namespace Engine
