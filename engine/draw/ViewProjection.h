#pragma once
// A camera's view of the world in painter pixels: origin at the target's top-left, y down.
// Matches Camera::WorldToScreenPoint (screen pixels, y up) scaled to the target and flipped, but
// works the camera's matrices out once per frame instead of once per point.
//
// The scene is drawn as flat pictures in the floor plane, so a drawing view may flatten every
// point onto the floor (y = 0) before it projects it: a ball's digits, which float above its
// middle, then show on its middle wherever the ball is on the screen, instead of drifting
// outwards as a perspective view sees things that stand higher.
#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;

class ViewProjection {
public:
    ViewProjection(const Camera& camera, Vector2 targetSize, bool onFloor = false);

    // x, y in target pixels; z the distance in front of the camera (negative behind it).
    // Inline: a frame asks it for every corner of every shape.
    Vector3 ToPixel(Vector3 world) const {
        if (onFloor) world.y = 0;
        const Matrix4x4& a = worldToCamera; // as Matrix4x4::MultiplyPoint3x4 works it out
        const Vector3 view{a(0, 0) * world.x + a(0, 1) * world.y + a(0, 2) * world.z + a(0, 3),
                           a(1, 0) * world.x + a(1, 1) * world.y + a(1, 2) * world.z + a(1, 3),
                           a(2, 0) * world.x + a(2, 1) * world.y + a(2, 2) * world.z + a(2, 3)};
        float halfHeight = orthoHalfHeight > 0 ? orthoHalfHeight : view.z * halfHeightPerDepth;
        if (std::abs(halfHeight) < 1e-7f) halfHeight = halfHeight < 0 ? -1e-7f : 1e-7f;
        const float halfWidth = halfHeight * aspect;
        return {(0.5f + 0.5f * view.x / halfWidth) * target.x, (0.5f - 0.5f * view.y / halfHeight) * target.y,
                view.z};
    }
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
    bool onFloor = false;
};

} // namespace Engine
