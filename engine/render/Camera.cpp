/*
 * Turns points into other spaces through two steps: pixels to viewport by the screen size,
 * viewport to world by the view's half height at a depth and the camera's pose. The longer
 * conversions chain these, and the rays build on them too. The matrices are rebuilt from the
 * transform on each call, so a moved camera counts at once and no update call has to come first.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {
// Keeps the projection of points in the camera's own plane finite.
float AwayFromZero(float value) {
    constexpr float kTiny = 1e-7f;
    if (std::abs(value) >= kTiny) return value;
    // The sign is kept, so a point just behind the camera still projects mirrored: -1e-9 becomes
    // -1e-7, while 0 becomes +1e-7.
    return value < 0 ? -kTiny : kTiny;
}
} // namespace

// Asked many times a frame; costs a walk over the cameras, whatever the rest of the scene does.
Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    return FirstInWorld(*world, [](const Camera* camera) {
        return camera->IsEnabled() && camera->gameObject->ActiveInHierarchy() &&
               camera->gameObject->CompareTag(kMainCameraTag);
    });
}

std::vector<Camera*> Camera::AllIn(const World& world) {
    std::vector<Camera*> cameras;
    // Returning false turns each camera down, so the search walks the whole list instead of
    // stopping at a match.
    FirstInWorld(world, [&](Camera* camera) {
        cameras.push_back(camera);
        return false;
    });
    return cameras;
}

float Camera::Aspect() const {
    if (aspect > 0) return aspect;
    // The casts matter: 1920 / 1080 in whole numbers would give 1 rather than 1.78.
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

void Camera::SetAspect(float widthOverHeight) {
    // Zero, negative and not-a-number values all end up as 0, which Aspect() reads as following
    // the screen.
    aspect = widthOverHeight > 0 ? widthOverHeight : 0;
}
void Camera::ResetAspect() {
    aspect = 0;
}
int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform->Position(), transform->Rotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return CameraToWorldMatrix().Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
    const float range = farClipPlane - nearClipPlane;
    Matrix4x4 result;
    result(0, 0) = 1.0f / (orthographicSize * Aspect());
    result(1, 1) = 1.0f / orthographicSize;
    result(2, 2) = 2.0f / range;
    // Together with the scale above, this takes z = nearClipPlane to -1 and z = farClipPlane to 1,
    // so the two must differ.
    result(2, 3) = -(farClipPlane + nearClipPlane) / range;
    result(3, 3) = 1.0f;
    return result;
}

float Camera::HalfHeightAt(float distance) const {
    if (orthographic) return orthographicSize;
    // At 60 degrees and distance 10 this is 10 * tan(30 degrees), about 5.77. A negative distance
    // gives a negative half height, which is what mirrors points behind the camera.
    return distance * std::tan(fieldOfView * Mathf::kDeg2Rad * 0.5f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const float halfHeight = AwayFromZero(HalfHeightAt(view.z));
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // This only multiplies, so zero needs no guard: at z = 0 a perspective camera gives its own
    // position whatever x and y are.
    const float halfHeight = HalfHeightAt(viewport.z);
    const float halfWidth = halfHeight * Aspect();
    const Vector3 view{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform->Forward());
    // The direction is the step from the eye to the near plane point, so nearClipPlane must not be
    // 0 here: both points would coincide and leave no direction.
    return Ray(origin, origin - transform->Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace Engine
