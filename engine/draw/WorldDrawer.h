#pragma once
// Meshes, skinned meshes and sprites as flat pictures seen through the camera: a mesh with a
// main texture shows that image over its footprint, one without shows a simple shape in its
// material colour ("Sphere" a lit ball, "Cylinder" a disc, "Cube" a box, "Quad" and "Plane" a
// rectangle); a sprite shows its picture.
namespace Engine {

class Renderer;
class ViewProjection;
struct DrawContext;

// Draws the renderer when it is a mesh, skinned mesh or sprite renderer; true when it was one.
bool DrawWorldRenderer(const Renderer& renderer, const ViewProjection& view, DrawContext& context);

} // namespace Engine
