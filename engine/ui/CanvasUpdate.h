#pragma once
// Brings a world's UI up to date, parents before children: places the root canvases, moves
// sliders' fills and handles to their values, lays out the size fitters and the layout
// groups, and refreshes every rectangle so that the transforms of UI nodes hold their
// laid-out places (see RectTransform.h).
//
// It lays out the trees (from their root objects) that hold a canvas of the world
// (engine/ui/CanvasRegistry.h); the rest of the scene is not visited. A tree is laid out again
// only when something the layout reads has changed since its last layout: its objects, their
// components or active flags (the root's TreeStamp), a rectangle's fields, a transform's
// place, a canvas switched on or off, the screen's size, a scaler's settings or a canvas's
// camera. A tree with sliders, size fitters or layout groups (whose sizes follow texts and
// pictures) is laid out in every frame.
namespace Engine {

class CanvasRegistry;
class World;

void UpdateCanvases(World& world);
// The same for the canvases of `registry` (a world's, kept by its event system).
void UpdateCanvases(CanvasRegistry& registry);

} // namespace Engine
