#pragma once
// A camera's view of the world in painter pixels: origin at the target's top-left, y down.
// Matches Camera::WorldToScreenPoint (screen pixels, y up) scaled to the target and flipped, but
// works the camera's matrices out once per frame instead of once per point.
//
// The scene is drawn as flat pictures in the floor plane, so a drawing view may flatten every
// point onto the floor (y = 0) before it projects it: a ball's digits, which float above its
// middle, then show on its middle wherever the ball is on the screen, instead of drifting
// outwards as a perspective view sees things that stand higher.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;

class ViewProjection {
public:
    ViewProjection(const Camera& camera, Vector2 targetSize, bool onFloor = false);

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
    bool onFloor = false;
};

} // namespace Engine
