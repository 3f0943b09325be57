/*
 * Stores the points of a line and answers what a host needs to draw it: world positions, and width
 * and colour along the strip. Single-point access goes through one range check, while setting the
 * count or the whole list resizes the storage.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    // Growing keeps the points already set, and shrinking drops them from the end.
    positions.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

bool LineRenderer::InRange(int index, const char* operation) const {
    if (index >= 0 && index < PositionCount()) return true;
    Log::Error(std::string("LineRenderer.") + operation + ": index " + std::to_string(index) +
               " is out of bounds (positionCount " + std::to_string(PositionCount()) + ")");
    return false;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return InRange(index, "GetPosition") ? positions[static_cast<size_t>(index)] : Vector3::Zero();
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (InRange(index, "SetPosition")) positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    // The points are copied, so the caller's array may go away afterwards, but it must not be a
    // view of this renderer's own Positions().
    positions.assign(points.begin(), points.end());
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> world;
    world.reserve(positions.size());
    // Fetched once, as one matrix serves all the points.
    const Matrix4x4 toWorld = transform->LocalToWorldMatrix();
    for (Vector3 point : positions)
        world.push_back(toWorld.MultiplyPoint3x4(point));
    return world;
}

float LineRenderer::WidthAt(float t) const {
    return Mathf::Lerp(startWidth, endWidth, t);
}

Color LineRenderer::ColorAt(float t) const {
    return Color::Lerp(startColor, endColor, t);
}

} // namespace Engine
