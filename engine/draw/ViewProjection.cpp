#include "engine/draw/ViewProjection.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Engine {

ViewProjection::ViewProjection(const Camera& camera, Vector2 targetSize, bool onFloor)
    : worldToCamera(camera.WorldToCameraMatrix()), target(targetSize), aspect(camera.Aspect()),
      nearPlane(camera.orthographic ? -camera.farClipPlane : camera.nearClipPlane), onFloor(onFloor) {
    if (camera.orthographic)
        orthoHalfHeight = camera.orthographicSize;
    else
        halfHeightPerDepth = std::tan(camera.fieldOfView * Mathf::kDeg2Rad * 0.5f);
}

Vector3 ViewProjection::ToPixel(Vector3 world) const {
    if (onFloor) world.y = 0;
    const Vector3 view = worldToCamera.MultiplyPoint3x4(world);
    float halfHeight = orthoHalfHeight > 0 ? orthoHalfHeight : view.z * halfHeightPerDepth;
    if (std::abs(halfHeight) < 1e-7f) halfHeight = halfHeight < 0 ? -1e-7f : 1e-7f;
    const float halfWidth = halfHeight * aspect;
    return {(0.5f + 0.5f * view.x / halfWidth) * target.x, (0.5f - 0.5f * view.y / halfHeight) * target.y,
            view.z};
}

float ViewProjection::PixelsPerUnit(float depth) const {
    const float halfHeight = orthoHalfHeight > 0 ? orthoHalfHeight : depth * halfHeightPerDepth;
    return halfHeight > 1e-7f ? target.y * 0.5f / halfHeight : 0.0f;
}

} // namespace Engine
