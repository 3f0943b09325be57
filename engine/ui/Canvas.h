#pragma once
// A canvas: the root of a UI tree that covers the screen, or a nested canvas that draws its
// part of the tree in a sorting order of its own.
//
// A root canvas (the outermost enabled canvas of its tree) drives its own node: its rectangle
// is the screen's size in canvas units (pixels ÷ ScaleFactor(), the factor of a CanvasScaler on
// the same object, 1 without one) with the pivot at its centre, and its transform is placed so
// that world positions of UI nodes mean something:
//   ScreenSpaceOverlay  world units are screen pixels: the canvas sits at the screen's centre
//                       (z 0), scaled by ScaleFactor();
//   ScreenSpaceCamera   the canvas faces worldCamera at planeDistance in front of it and fills
//                       its view. Without a camera, or with a camera inside the canvas's own
//                       tree (which would move with it), it is placed as an overlay.
// Either way screen and canvas points convert the same way (see RectTransform.h), so drawing
// and hit testing never depend on where the canvas sits in the world.
//
// Draw order (engine/ui/UIDrawList.h): camera canvases before overlay ones, then by sorting
// order, then in hierarchy order. A nested canvas with overrideSorting sorts by its own order;
// one without it draws in its place in the parent's tree.
//
// Making a canvas makes the world's event system (engine/ui/EventSystem.h), after its input
// model, so a canvas with a GraphicRaycaster takes taps with no further set-up; the canvas is
// known to it from then on (engine/ui/CanvasRegistry.h).
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Behaviour<Canvas> {
public:
    uint32_t Roles() const override { return ComponentRole::kCanvas; }
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100.0f;
    // Canvas units per world unit of a sprite at 100 pixels per unit, for pictures' own sizes.
    float referencePixelsPerUnit = 100.0f;
    bool overrideSorting = false;
    int sortingOrder = 0;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(worldCamera); }

    // No enabled canvas above this one.
    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The canvas whose sorting order this one draws in: itself if it is a root or overrides
    // the sorting, else that of the canvas above.
    const Canvas* SortingCanvas() const;
    int EffectiveSortingOrder() const { return SortingCanvas()->sortingOrder; }
    RenderMode EffectiveRenderMode() const { return RootCanvas()->renderMode; }

    // Screen pixels per canvas unit (the root's).
    float ScaleFactor() const;
    // The root's rectangle size in canvas units.
    Vector2 Size() const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    // Lays out every layout group and size fitter of the current world now (the event system
    // does it at the start of every frame; hosts do it before drawing).
    static void ForceUpdateCanvases();

    // Puts a root canvas's node where the screen wants it; RectTransform calls it.
    void DriveRootNode() const;

private:
    Canvas* ParentCanvas() const;
    bool CameraInsideOwnTree() const;
};

} // namespace Engine
