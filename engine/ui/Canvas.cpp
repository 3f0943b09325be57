/*
 * Places root canvases for the current screen and answers which canvas governs another's scale,
 * sorting and mode. The answers come from walking up the transform parents on each call, so
 * enabling, disabling or reparenting a canvas takes effect at the next question. DriveRootNode
 * combines the scale factor, screen size and camera into a world pose, then writes the matching
 * rectangle. Awake and OnDestroy keep the event system's registry in step with the canvas's life.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
namespace {

Vector3 Divide(Vector3 a, Vector3 b) {
    // A parent scale of zero divides as 1, so the local scale stays finite.
    auto safe = [](float value) { return value != 0 ? value : 1.0f; };
    return {a.x / safe(b.x), a.y / safe(b.y), a.z / safe(b.z)};
}

bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

void SetWorldPose(Transform& transform, Vector3 position, Quaternion rotation, float scale) {
    const Transform* parent = transform.Parent();
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // A wanted world scale of 2 under a parent scaled by 4 gives a local scale of 0.5. Each setter
    // below runs only on a difference, so a transform already in place is not written again.
    const Vector3 localScale = Divide(Vector3(scale, scale, scale), parentScale);
    if (transform.LocalScale() != localScale) transform.SetLocalScale(localScale);
    if (!Same(transform.Rotation(), rotation)) transform.SetRotation(rotation);
    if (transform.Position() != position) transform.SetPosition(position);
}

} // namespace

void Canvas::Awake() {
    EventSystem::Of(*gameObject->world).Canvases().Add(this);
}

void Canvas::OnDestroy() {
    if (auto* events = gameObject->world->FindSystem<EventSystem>()) events->Canvases().Remove(this);
}

Canvas* Canvas::ParentCanvas() const {
    // Starts at the parent so that a canvas never finds itself, and passes over disabled canvases
    // to look further up.
    for (const Transform* at = transform->Parent(); at != nullptr; at = at->Parent())
        if (Canvas* canvas = at->gameObject->GetComponent<Canvas>(); canvas && canvas->IsEnabled())
            return canvas;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* above = ParentCanvas(); above != nullptr; above = above->ParentCanvas())
        root = above;
    return root;
}

const Canvas* Canvas::SortingCanvas() const {
    const Canvas* parent = ParentCanvas();
    // With a root, a nested canvas that overrides sorting and a plain canvas inside that one, the
    // plain canvas sorts by the middle one's order.
    return parent == nullptr || overrideSorting ? this : parent->SortingCanvas();
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    const auto* scaler = root->gameObject->GetComponent<CanvasScaler>();
    // A disabled scaler counts as none, giving one pixel per unit.
    if (scaler == nullptr || !scaler->IsEnabled()) return 1.0f;
    return scaler->ScaleFor(Screen::Width(), Screen::Height());
}

Vector2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    const Vector2 halfScreen{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    // Canvas points are measured from the screen's centre: on a 1080 by 1920 screen with factor 2,
    // (10, 0) becomes (560, 960).
    return canvasPoint * ScaleFactor() + halfScreen;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    const Vector2 halfScreen{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    return (screenPoint - halfScreen) / ScaleFactor();
}

bool Canvas::CameraInsideOwnTree() const {
    return worldCamera && worldCamera->transform->IsChildOf(transform);
}

void Canvas::DriveRootNode() const {
    const Vector2 size = Size();
    const Camera* camera = worldCamera.Get();
    if (renderMode == RenderMode::ScreenSpaceCamera && camera != nullptr && !CameraInsideOwnTree()) {
        const Quaternion rotation = camera->transform->Rotation();
        // Height of the view in world units: an orthographic size of 5 gives 10, and a 90 degree
        // field of view at distance 100 gives 200. Divided by the canvas height, it becomes the
        // world size of one canvas unit.
        const float viewHeight =
            camera->orthographic ? 2 * camera->orthographicSize
                                 : 2 * planeDistance * std::tan(camera->fieldOfView * Mathf::kDeg2Rad * 0.5f);
        SetWorldPose(*transform, camera->transform->Position() + rotation * Vector3(0, 0, planeDistance),
                     rotation, viewHeight / size.y);
    } else {
        SetWorldPose(*transform, {Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0}, Quaternion(),
                     ScaleFactor());
    }
    if (auto* rect = gameObject->GetComponent<RectTransform>()) {
        // Read after the pose is set, because the offsets are built around it: local (540, 960)
        // with size 1080 by 1920 gives offsets (0, 0) and (1080, 1920).
        const Vector3 local = transform->LocalPosition();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0.5f, 0.5f};
        rect->offsetMin = Vector2(local.x, local.y) - size * 0.5f;
        rect->offsetMax = Vector2(local.x, local.y) + size * 0.5f;
    }
}

void Canvas::ForceUpdateCanvases() {
    if (World* world = World::CurrentOrNull()) UpdateCanvases(*world);
}

} // namespace Engine
