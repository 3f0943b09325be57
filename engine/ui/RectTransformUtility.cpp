/*
 * Turns screen points into points on a rectangle's plane, and world points into screen points. The
 * world-point and containment queries both go through ScreenPointToLocalPointInRectangle, which
 * chooses between the canvas conversion and a ray cast, so they agree on which point is meant.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Engine::RectTransformUtility {
namespace {

// A rectangle outside any canvas: the camera's ray (or a straight view along +z) onto its plane.
bool WorldRayToLocal(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                     Vector2& localPoint) {
    Vector3 origin{screenPoint.x, screenPoint.y, 0};
    Vector3 direction = Vector3::Forward();
    if (camera != nullptr) {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        direction = ray.direction;
    }
    // In the rectangle's local space its plane is z = 0, so the meeting point needs only one
    // division, whatever the rotation or scale.
    const Matrix4x4 toLocal = rect.transform->WorldToLocalMatrix();
    const Vector3 localOrigin = toLocal.MultiplyPoint3x4(origin);
    const Vector3 localDirection = toLocal.MultiplyVector(direction);
    // A ray almost parallel to the plane would divide by nearly zero; localPoint is then left as
    // it was.
    if (std::abs(localDirection.z) < 1e-6f) return false;
    // A local origin at z -10 and a direction z of 0.5 give the factor 20. Negative factors count
    // too, so without a camera a plane behind z 0 is still reached.
    const Vector3 hit = localOrigin + localDirection * (-localOrigin.z / localDirection.z);
    localPoint = {hit.x, hit.y};
    return true;
}

} // namespace

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    if (rect.RootCanvas() != nullptr) return rect.ScreenPointToLocal(screenPoint, localPoint);
    return WorldRayToLocal(rect, screenPoint, camera, localPoint);
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    worldPoint = rect.transform->TransformPoint({local.x, local.y, 0});
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    // The conversion must come first: local holds the point only once it has succeeded.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.GetRect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (camera == nullptr) return {worldPoint.x, worldPoint.y};
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

} // namespace Engine::RectTransformUtility
