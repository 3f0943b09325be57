#pragma once
// A strip of line segments through a list of points, facing the camera. Its width and colour
// blend from the start values at the first point to the end values at the last.
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer : public Behaviour<LineRenderer, Renderer> {
public:
    LineRenderer() : Behaviour(RendererKind::Line) {}
    // Points are world positions, or else local to this object.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin; a negative count is taken as 0.
    void SetPositionCount(int count);
    // An index outside 0 ... PositionCount() - 1 is logged as an error and ignored (reads give
    // the origin).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    // Replaces every point; the count becomes the number given.
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& Positions() const { return positions; }
    // The points in world space, for hosts.
    std::vector<Vector3> WorldPositions() const;

    // Width and colour at t, 0 at the first point and 1 at the last.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

private:
    bool InRange(int index, const char* operation) const;
    std::vector<Vector3> positions;
};

} // namespace Engine
