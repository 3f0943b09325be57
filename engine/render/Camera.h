#pragma once
// A camera: how the host projects the world onto the screen, and the conversions between
// world, viewport and screen points that game code asks for.
//
// The camera looks along its transform's Forward() (local +z), with its Up() up the view.
// Every camera covers the whole screen.
//
// Coordinate systems:
//   screen    pixels, origin at the bottom-left corner, x right, y up; 0 ... PixelWidth()
//             across and 0 ... PixelHeight() up the view;
//   viewport  the same with 0 ... 1 across and up the view;
//   world     the scene's units.
// In screen and viewport points, z is the distance from the camera in world units, measured
// along its forward direction (negative behind the camera). A point behind a perspective
// camera projects mirrored through the view centre.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Listed.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {

// What the host fills the view with before drawing this camera's renderers.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour<Camera, Listed<Camera>> {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f; // vertical, full angle, degrees (perspective only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units (orthographic only)
    // Cameras draw in increasing depth: a higher one draws over a lower one.
    float depth = 0.0f;
    // The layers whose renderers this camera draws.
    uint32_t cullingMask = Layers::kEverything;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f};

    // The first enabled camera on an active object tagged "MainCamera" in the current world.
    static Camera* Main();
    // The cameras attached to scene objects of the world (active or not), in attach order.
    static std::vector<Camera*> AllIn(const World& world);

    // Width over height: the screen's unless set.
    float Aspect() const;
    void SetAspect(float widthOverHeight);
    void ResetAspect();
    int PixelWidth() const;
    int PixelHeight() const;

    // World to camera space (camera at the origin looking along +z, y up), ignoring scale.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    // Camera space to clip space, in the convention of Matrix4x4::Perspective.
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // A ray from the near plane through the point (z is ignored): from the camera position
    // outwards for a perspective camera, along the forward direction for an orthographic one.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0)); }

private:
    // Half the width and height of the view at a distance in front of the camera.
    float HalfHeightAt(float distance) const;

    float aspect = 0.0f; // 0: follow the screen
};

} // namespace Engine
