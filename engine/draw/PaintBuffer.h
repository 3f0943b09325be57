#pragma once
// A reusable list of triangles on their way to a painter, with the flat shapes the scene is
// drawn from: quads, discs and the shaded ball. Kept between frames so that drawing a frame
// allocates nothing once the buffers have grown.
#include <array>
#include <vector>

#include "engine/draw/Painter.h"

namespace Engine {

// Where the light comes from on the screen: the upper left.
inline constexpr Vector2 kLightDirection{-0.6f, -0.8f};

class PaintBuffer {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // Draws what the buffer holds and empties it.
    void Submit(Painter& painter, ImageId image = 0, Blend blend = Blend::Alpha);

    int Add(Vector2 position, Color color, Vector2 uv = {}) {
        vertices.push_back({position, uv, color});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Corners in order around the quad; uv of the first corner and the one opposite it, the
    // second corner taking (uvMax.x, uvMin.y).
    void Quad(const std::array<Vector2, 4>& corners, Color color, Vector2 uvMin = {0, 0},
              Vector2 uvMax = {1, 1});
    void Quad(const std::array<Vector2, 4>& corners, const std::array<Color, 4>& colors);

    // An ellipse around `centre` with half axes `axisX` and `axisY` (pixels, any direction),
    // coloured `inner` at the centre fading to `outer` at the edge.
    void Disc(Vector2 centre, Vector2 axisX, Vector2 axisY, Color inner, Color outer);
    // The same, textured: the image's top-left corner at centre - axisX - axisY.
    void TexturedDisc(Vector2 centre, Vector2 axisX, Vector2 axisY, Color tint);
    // A round, lit object seen from above: a body shaded away from the light and a highlight
    // towards it.
    void LitBall(Vector2 centre, Vector2 axisX, Vector2 axisY, Color color);
    // A picture upright on the screen over centre ± half, from its top-left corner.
    void Sprite(Vector2 centre, Vector2 half, Color tint) {
        Quad({centre - half, centre + Vector2(half.x, -half.y), centre + half,
              centre + Vector2(-half.x, half.y)},
             tint);
    }
    // A soft dot of light, brightest in the middle, for particles.
    void Glow(Vector2 centre, float radius, Color color);

    const std::vector<PaintVertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }

private:
    std::vector<PaintVertex> vertices;
    std::vector<int> indices;
};

// Colour helpers for shading.
Color Shade(Color color, float factor); // RGB scaled, alpha kept
Color WithAlpha(Color color, float alpha);

} // namespace Engine
