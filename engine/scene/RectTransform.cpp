/*
 * Lays out a rectangle from anchors (fractions of the parent's rectangle), offsets from those
 * anchors and a pivot, and converts points between the node, its root canvas and the screen. The
 * offsets are the source of truth and the transform's local position is derived from them by
 * Place. Other code may still move the transform, so Refresh compares it with the last placement
 * and folds a difference back into the offsets. Readers and setters therefore refresh first, which
 * also refreshes the chain of parent rectangles.
 */
#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

Vector2 Scale(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The box is aligned to the axes, so for a rotated node it is larger than the node itself.
Rect Bounds(const std::array<Vector2, 4>& corners) {
    Vector2 min = corners[0];
    Vector2 max = corners[0];
    for (Vector2 corner : corners) {
        min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
        max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
    }
    return Rect::MinMax(min, max);
}

// 0 stands for having no parent, so becoming a root also counts as a change of parent.
uint64_t IdOf(const Transform* transform) {
    return transform ? transform->gameObject->InstanceId() : 0;
}

} // namespace

Vector2 RectTransform::SizeDelta() const {
    Refresh();
    return offsetMax - offsetMin;
}

// Resizes about the pivot, which stays where it is: offsets 0 and 100 with pivot 0.5 and a new
// size of 40 become 30 and 70.
void RectTransform::SetSizeDelta(Vector2 size) {
    Refresh();
    const Vector2 position = offsetMin + Scale(offsetMax - offsetMin, pivot);
    offsetMin = position - Scale(size, pivot);
    offsetMax = position + Scale(size, Vector2::One() - pivot);
    Place();
}

Vector2 RectTransform::AnchoredPosition() const {
    Refresh();
    return offsetMin + Scale(offsetMax - offsetMin, pivot);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 shift = position - AnchoredPosition();
    offsetMin += shift;
    offsetMax += shift;
    Place();
}

void RectTransform::Stretch() {
    Refresh();
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {0, 0};
    offsetMax = {0, 0};
    Place();
}

void RectTransform::SetInsetAndSizeFromParentEdge(int axis, bool farEdge, float inset, float size) {
    Refresh();
    const float end = farEdge ? 1.0f : 0.0f;
    // Both anchors meet on one edge, so the parent's size no longer adds to this axis and the size
    // delta is the full size.
    Axis(anchorMin, axis) = end;
    Axis(anchorMax, axis) = end;
    Vector2 sizeDelta = offsetMax - offsetMin;
    Axis(sizeDelta, axis) = size;
    Vector2 position = offsetMin + Scale(offsetMax - offsetMin, pivot);
    const float pivotFraction = Axis(pivot, axis);
    // The position is that of the pivot. With inset 10, size 100 and pivot 0.25, the far edge
    // gives -10 - 75 = -85 and so offsets -110 and -10; the near edge gives 35 and offsets 10 and
    // 110.
    Axis(position, axis) = farEdge ? -inset - size * (1 - pivotFraction) : inset + size * pivotFraction;
    offsetMin = position - Scale(sizeDelta, pivot);
    offsetMax = position + Scale(sizeDelta, Vector2::One() - pivot);
    Place();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 sizeDelta = SizeDelta();
    Vector2 parentSize = ParentRect().Size();
    Vector2 span = anchorMax - anchorMin;
    // Takes off what the anchors already span: for size 300 in a parent 400 wide with anchors 0.25
    // and 0.75, the delta is 300 - 200 = 100.
    Axis(sizeDelta, axis) = size - Axis(parentSize, axis) * Axis(span, axis);
    SetSizeDelta(sizeDelta);
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = transform->Parent();
    return parent ? parent->gameObject->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

// Where the pivot lands in the parent's space when the offsets are zero. A parent from x = -200,
// 400 wide, with anchors 0.25 and 0.75 and pivot 0.5 gives -200 + 400 * 0.5 = 0.
Vector2 RectTransform::ReferencePoint(Rect parentRect) const {
    const Vector2 anchor = anchorMin + Scale(anchorMax - anchorMin, pivot);
    return parentRect.Position() + Scale(parentRect.Size(), anchor);
}

void RectTransform::Refresh() const {
    RefreshAgainst(ParentRect());
}

// Brings offsets and transform into line and returns the rectangle in the node's own space, with
// the pivot at the origin. It is const for the readers' sake, yet may change the offsets and move
// the transform.
Rect RectTransform::RefreshAgainst(Rect parentRect) const {
    auto* self = const_cast<RectTransform*>(this);
    if (Canvas* canvas = gameObject->GetComponent<Canvas>();
        canvas && canvas->IsEnabled() && canvas->IsRootCanvas()) {
        canvas->DriveRootNode();
        // A root canvas does not take its size from whatever it hangs under.
        parentRect = {};
    } else {
        const Vector2 local = XY(transform->LocalPosition());
        if (placed && local != placedLocal) { // moved by other code: the rectangle goes with it
            const bool sameParent = placedParentId == IdOf(transform->Parent());
            // The old reference keeps a parent's resize out of the move. Say the node was placed
            // at 20 from reference 0 and then moved to 50: the shift is 30 even if the reference
            // is 100 by now, and Place then puts it at 150. Under a new parent the old reference
            // means nothing, so the current one is used and the local position is kept.
            const Vector2 reference = sameParent ? placedReference : ReferencePoint(parentRect);
            const Vector2 shift = local - reference - (offsetMin + Scale(offsetMax - offsetMin, pivot));
            self->offsetMin += shift;
            self->offsetMax += shift;
        }
        self->Place(parentRect);
    }
    // A parent 400 wide, anchors 0.25 and 0.75 and offsets -10 and 20 give 200 + 30 = 230; with
    // pivot 0.5 the rectangle starts at -115.
    const Vector2 size = Scale(parentRect.Size(), anchorMax - anchorMin) + offsetMax - offsetMin;
    const Vector2 min = -Scale(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::Place() {
    Place(ParentRect());
}

void RectTransform::Place(Rect parentRect) {
    const Vector2 reference = ReferencePoint(parentRect);
    const Vector2 local = reference + offsetMin + Scale(offsetMax - offsetMin, pivot);
    const Vector3 current = transform->LocalPosition();
    if (current.x != local.x || current.y != local.y)
        transform->SetLocalPosition({local.x, local.y, current.z});
    // RefreshAgainst recognises a later outside move by these records, so they must be set on
    // every placement, even when the transform did not have to move.
    placed = true;
    placedLocal = local;
    placedReference = reference;
    placedParentId = IdOf(transform->Parent());
}

Rect RectTransform::GetRect() const {
    return RefreshAgainst(ParentRect());
}

// Walks to the top without stopping, so the last enabled canvas met, the outermost, wins.
Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* at = transform; at != nullptr; at = at->Parent())
        if (Canvas* canvas = at->gameObject->GetComponent<Canvas>(); canvas && canvas->IsEnabled())
            root = canvas;
    return root;
}

Matrix4x4 RectTransform::LocalToCanvasMatrix() const {
    const Canvas* root = RootCanvas();
    // The canvas's own transform is left out, which makes the result relative to the canvas.
    // Without a canvas the walk takes in every ancestor.
    const Transform* stop = root ? root->transform : nullptr;
    Matrix4x4 matrix = Matrix4x4::Identity();
    bool placedFromBelow = false; // refreshing a node lays out the rectangles above it too
    for (const Transform* at = transform; at != nullptr && at != stop; at = at->Parent()) {
        const auto* rect = at->gameObject->GetComponent<RectTransform>();
        // Must come before LocalPosition is read below, as refreshing may move the node.
        if (rect && !placedFromBelow) rect->Refresh();
        // A node without a RectTransform breaks the chain of parent rectangles, so the next one
        // above it has to be refreshed anew.
        placedFromBelow = rect != nullptr;
        // The walk goes upward, so each parent's matrix is multiplied on the left.
        matrix = Matrix4x4::TRS(at->LocalPosition(), at->LocalRotation(), at->LocalScale()) * matrix;
    }
    return matrix;
}

std::array<Vector2, 4> RectTransform::CanvasCorners() const {
    const Rect rect = GetRect();
    const Matrix4x4 toCanvas = LocalToCanvasMatrix();
    // The order is (min, min), (min, max), (max, max), (max, min) in x and y; WorldCorners keeps
    // the same one.
    const std::array<Vector2, 4> local = {Vector2{rect.x, rect.y}, Vector2{rect.x, rect.y + rect.height},
                                          Vector2{rect.x + rect.width, rect.y + rect.height},
                                          Vector2{rect.x + rect.width, rect.y}};
    std::array<Vector2, 4> corners;
    for (size_t i = 0; i < local.size(); ++i)
        corners[i] = XY(toCanvas.MultiplyPoint3x4({local[i].x, local[i].y, 0}));
    return corners;
}

Vector2 RectTransform::CanvasToScreen(Vector2 canvasPoint) const {
    const Canvas* root = RootCanvas();
    return root ? root->CanvasToScreen(canvasPoint) : canvasPoint;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    std::array<Vector2, 4> corners = CanvasCorners();
    for (Vector2& corner : corners)
        corner = CanvasToScreen(corner);
    return corners;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    // Also places this node and the rectangles above it, so it must run before TransformPoint.
    const Rect rect = GetRect();
    return {transform->TransformPoint({rect.x, rect.y, 0}),
            transform->TransformPoint({rect.x, rect.y + rect.height, 0}),
            transform->TransformPoint({rect.x + rect.width, rect.y + rect.height, 0}),
            transform->TransformPoint({rect.x + rect.width, rect.y, 0})};
}

Rect RectTransform::CanvasRect() const {
    return Bounds(CanvasCorners());
}

Rect RectTransform::ScreenRect() const {
    return Bounds(ScreenCorners());
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& localPoint) const {
    const Canvas* root = RootCanvas();
    const Vector2 canvasPoint = root ? root->ScreenToCanvas(screenPoint) : screenPoint;
    return CanvasPointToLocal(LocalToCanvasMatrix(), canvasPoint, localPoint);
}

bool RectTransform::CanvasPointToLocal(const Matrix4x4& localToCanvas, Vector2 canvasPoint,
                                       Vector2& localPoint) {
    const Matrix4x4 toLocal = localToCanvas.Inverse();
    // Along the view (canvas z) through the point, onto the node's plane z = 0.
    const Vector3 origin = toLocal.MultiplyPoint3x4({canvasPoint.x, canvasPoint.y, 0});
    const Vector3 direction = toLocal.MultiplyVector({0, 0, 1});
    // The node is seen edge-on and the line never meets its plane; localPoint is left untouched.
    if (std::abs(direction.z) < 1e-6f) return false;
    // From origin (0, 0, 4) along (1, 0, 2) the factor is -2, so the hit is (-2, 0, 0).
    const Vector3 hit = origin + direction * (-origin.z / direction.z);
    localPoint = {hit.x, hit.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // The point is set only on success, and the && keeps it from being read otherwise.
    return ScreenPointToLocal(screenPoint, local) && GetRect().Contains(local);
}

} // namespace Engine
