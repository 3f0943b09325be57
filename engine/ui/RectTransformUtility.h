#pragma once
// Conversions between screen points, world points and UI rectangles.
//
// For a rectangle inside a canvas the screen and the canvas convert directly (see
// RectTransform.h) and the camera argument is not needed; it is used for rectangles outside
// any canvas, which lie in the world: the ray from the camera through the screen point meets
// the rectangle's plane. Without a camera such a rectangle's world x and y are pixels.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {

// The point of the rectangle's plane under the screen point, in its local space (origin at
// its pivot); false when the plane cannot be reached.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
// The same point in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);
// The camera's screen point of a world point; without a camera, the point's x and y.
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

} // namespace RectTransformUtility
} // namespace Engine
