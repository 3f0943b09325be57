#pragma once
// Renderers of meshes. The mesh is named, not held: the built-in shapes are "Quad", "Cube",
// "Sphere", "Cylinder" and "Plane", centred on the object, one unit across; any other name is
// a model the host loads by that name. Each material slot colours one part of the mesh.
#include <string>

#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {
public:
    MeshRenderer() : Behaviour(RendererKind::Mesh) {}
    explicit MeshRenderer(std::string meshName) : Behaviour(RendererKind::Mesh), mesh(std::move(meshName)) {}
    std::string mesh;
};

// A mesh that its animation bends, such as the ball's jelly body; the host plays the bending
// from the object's animation state.
class SkinnedMeshRenderer : public Behaviour<SkinnedMeshRenderer, Renderer> {
public:
    SkinnedMeshRenderer() : Behaviour(RendererKind::SkinnedMesh) {}
    explicit SkinnedMeshRenderer(std::string meshName)
        : Behaviour(RendererKind::SkinnedMesh), mesh(std::move(meshName)) {}
    std::string mesh;
};

} // namespace Engine
