#pragma once
// What the host draws of the UI, and in which order; hit testing reads the same order from
// the other end (the last drawn is hit first).
//
// Order: graphics of camera canvases before those of overlay canvases; then by the sorting
// order of the canvas they sort in; then canvases of equal order in hierarchy order; within
// one sorting canvas, hierarchy order: a parent before its children, a child and its subtree
// before its later siblings. Hierarchy order runs over the scene's root objects in creation
// order.
//
// The host draws each entry's rect, placed by localToCanvas and converted to pixels by its
// root canvas (Canvas::CanvasToScreen), in the graphic's color with alpha × the entry's alpha.
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class Graphic;
class World;

struct DrawnGraphic {
    Graphic* graphic;
    Canvas* canvas; // the nearest enabled canvas
    Canvas* rootCanvas;
    int sortingOrder;        // of the canvas it sorts in
    float alpha;             // of its canvas groups
    bool blocksRaycasts;     // its canvas groups let it take touches
    Rect rect;               // the graphic's rectangle in its local space
    Matrix4x4 localToCanvas; // that space to canvas space
    int depth;               // its place in the draw order: higher draws later

    // Whether the graphic's rectangle holds the point under a screen point.
    bool Contains(Vector2 screenPoint) const;
    // The same for that point in canvas space (rootCanvas->ScreenToCanvas).
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;
};

// Every drawn graphic (Graphic::IsDrawn), first drawn first. Lays out the rectangles on the way.
std::vector<DrawnGraphic> GraphicsInDrawOrder(const World& world);

} // namespace Engine
