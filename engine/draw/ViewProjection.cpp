/*
 * Sets up a camera's projection once, leaving orthoHalfHeight at 0 for perspective, which is how
 * later calls tell the two kinds apart.
 */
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

// With an orthographic half height of 5 and a 600 pixel target this gives 300 / 5 = 60 at any
// depth; a vanishing or negative half height gives 0.
float ViewProjection::PixelsPerUnit(float depth) const {
    const float halfHeight = orthoHalfHeight > 0 ? orthoHalfHeight : depth * halfHeightPerDepth;
    return halfHeight > 1e-7f ? target.y * 0.5f / halfHeight : 0.0f;
}

} // namespace Engine
