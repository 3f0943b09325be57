#pragma once
// The base of every component the host draws: its materials and where it sorts.
//
// Materials are shared assets. A renderer holds a list of them (one per part of its mesh);
// GetMaterial() and GetMaterials() give this renderer copies of its own the first time they
// are asked for, so changing them leaves every other user of the asset alone. A cloned
// renderer starts out sharing the original's materials and makes its own copies in turn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Listed.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Component.h"

namespace Engine {

class World;

// Which of the engine's renderers a renderer is, so that a host picks how to draw it without
// a cast per renderer per frame.
enum class RendererKind : uint8_t { Other, Mesh, SkinnedMesh, Sprite, Line, Particles };

class Renderer : public Listed<Renderer> {
public:
    Renderer() = default;
    // The renderers attached to active scene objects of the world, in attach order; good until
    // the next call.
    static const std::vector<Renderer*>& ActiveIn(const World& world);

    std::string sortingLayerName{SortingLayers::kDefault};
    // Order within the sorting layer: higher draws later, over lower.
    int sortingOrder = 0;

    // Drawn by the host: enabled, on an active scene object (never on a template).
    bool IsVisible() const;

    // The assets as assigned, one per slot.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> assigned);
    // The first slot; null when there is none. Setting it fills slot 0 (making it if needed).
    std::shared_ptr<Material> SharedMaterial() const;
    // The same, not shared: for hosts that only look at it while they draw.
    const Material* PeekMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The first slot as this renderer's own material (null when there is none).
    std::shared_ptr<Material> GetMaterial();
    // Every slot as this renderer's own material.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    // The first material's render queue, or the geometry queue without a material.
    int RenderQueue() const;

    RendererKind Kind() const { return kind; }

protected:
    explicit Renderer(RendererKind kind) : kind(kind) {}

private:
    // Which slots hold copies made for this renderer. Not copied with the component: a clone
    // shares those copies with the original until it asks for its own.
    struct OwnedSlots {
        std::vector<bool> flags;
        OwnedSlots() = default;
        OwnedSlots(const OwnedSlots&) {}
        OwnedSlots& operator=(const OwnedSlots&) {
            flags.clear();
            return *this;
        }
    };
    void MakeOwn(size_t slot);

    std::vector<std::shared_ptr<Material>> materials;
    OwnedSlots owned;
    RendererKind kind = RendererKind::Other;
};

} // namespace Engine
