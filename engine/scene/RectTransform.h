#pragma once
// The rectangle of a UI node, laid out against its parent's rectangle.
//
// Coordinates: a node's rectangle lies in its own local space, x right and y up, in canvas
// units, with the origin at its pivot. The anchors pick two points of the parent's rectangle
// as fractions of it (0, 0 its lower-left corner, 1, 1 its upper-right one); offsetMin and
// offsetMax are the distances of the node's lower-left and upper-right corners from those two
// points. Equal anchors give a rectangle of fixed size held to one point of the parent; spread
// anchors give one that stretches with the parent.
//
//   size              = (anchorMax - anchorMin) × parent size + SizeDelta()
//   reference point   = the point between the two anchor points at the pivot's fraction
//   AnchoredPosition  = where the pivot lies relative to the reference point
//   local position    = the reference point in the parent's local space + AnchoredPosition
//
// A node's Transform carries the same place: every layout query (any method below) writes the
// transform's local x and y from the rectangle, so the node follows its anchors when the
// parent's rectangle changes. A transform that other code has moved since (a tween,
// SetPosition, SetParent keeping the world place) moves the rectangle with it, keeping its
// size. Fields written directly are taken in at the next query; new anchors or a new pivot
// keep the offsets, so the rectangle keeps its place relative to the anchor points. Rotation
// and scale stay with the Transform and turn and scale the rectangle about its pivot.
// Transform queries alone lay nothing out: the UI is laid out at the start of every frame
// (engine/ui/CanvasUpdate.h) and by any method below.
//
// A node without a rectangle above it lays out against an empty rectangle at its parent's
// origin. A root canvas drives its own node (engine/ui/Canvas.h): it covers the screen.
//
// Canvas space is the local space of the root canvas: origin at the centre of the screen,
// canvas units. Screen pixels (from the bottom-left corner, y up) = canvas point × the canvas's
// scale factor + half the screen size. A node outside any canvas takes world x and y as
// canvas space and as pixels.
#include <array>
#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;

class RectTransform : public Behaviour<RectTransform> {
public:
    uint32_t Roles() const override { return ComponentRole::kRectTransform; }
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin;
    Vector2 offsetMax;
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle's size beyond what the anchors span; setting it keeps the pivot in place.
    Vector2 SizeDelta() const;
    void SetSizeDelta(Vector2 size);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Anchors (0,0)-(1,1) with zero offsets: covers the whole parent.
    void Stretch();
    // Holds the node to one edge of its parent (0 left/bottom, 1 right/top on the axis, 0 for
    // x, 1 for y), `inset` from that edge, `size` long on that axis.
    void SetInsetAndSizeFromParentEdge(int axis, bool farEdge, float inset, float size);
    // Sets the rectangle's length on one axis (0 x, 1 y) under the present anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Brings the fields and the transform into agreement (see the top of this file).
    void Refresh() const;
    // Refresh() against a parent rectangle already laid out, giving this node's rectangle:
    // for walks down the tree that lay out each node once.
    Rect RefreshAgainst(Rect parentRect) const;

    // The rectangle in local space (origin at the pivot).
    Rect GetRect() const;
    // The parent's rectangle in the parent's local space; empty without one.
    Rect ParentRect() const;

    // The outermost enabled canvas above or on this node; null outside any canvas.
    Canvas* RootCanvas() const;
    // This node's local space to canvas space (the world, outside any canvas).
    Matrix4x4 LocalToCanvasMatrix() const;
    // The corners in order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> CanvasCorners() const;
    std::array<Vector2, 4> ScreenCorners() const;
    std::array<Vector3, 4> WorldCorners() const;
    // Bounds of the corners.
    Rect CanvasRect() const;
    Rect ScreenRect() const;

    // The point of this node's plane under a screen point, in local space; false when the
    // plane is seen edge-on.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The same for a canvas point and a node placed by localToCanvas.
    static bool CanvasPointToLocal(const Matrix4x4& localToCanvas, Vector2 canvasPoint, Vector2& localPoint);

private:
    RectTransform* ParentRectTransform() const;
    // The anchors' reference point in the parent's local space.
    Vector2 ReferencePoint(Rect parentRect) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    // Writes the transform's local x and y from the fields.
    void Place();
    void Place(Rect parentRect);

    // What the last layout query wrote into the transform, to tell a moved transform.
    bool placed = false;
    Vector2 placedLocal;
    Vector2 placedReference;
    uint64_t placedParentId = 0;
};

} // namespace Engine
