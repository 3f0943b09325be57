#pragma once
// A camera's view of the world in painter pixels: origin at the target's top-left, y down.
// Matches Camera::WorldToScreenPoint (screen pixels, y up) scaled to the target and flipped, but
// works the camera's matrices out once per frame instead of once per point.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;

class ViewProjection {
public:
    ViewProjection(const Camera& camera, Vector2 targetSize);

    // x, y in target pixels; z the distance in front of the camera (negative behind it).
    Vector3 ToPixel(Vector3 world) const;
    Vector2 ToPixel2(Vector3 world) const {
        const Vector3 p = ToPixel(world);
        return {p.x, p.y};
    }
    // Target pixels per world unit across the view at that distance in front of the camera.
    float PixelsPerUnit(float depth) const;
    // Whether a point at that distance can be drawn (in front of the near plane).
    bool Visible(float depth) const { return depth >= nearPlane; }

private:
    Matrix4x4 worldToCamera;
    Vector2 target;
    float halfHeightPerDepth = 1; // perspective: half the view height at one unit away
    float orthoHalfHeight = 0;    // orthographic: half the view height; 0 for perspective
    float aspect = 1;
    float nearPlane = 0;
};

} // namespace Engine
