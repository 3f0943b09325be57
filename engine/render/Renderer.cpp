/*
 * Gathers the active renderers of a world and manages which material slots a renderer may change.
 * Assigning materials marks their slots as shared. GetMaterial() and GetMaterials() go through
 * MakeOwn(), which swaps a shared material for a copy once and then keeps returning that copy.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// Most frames activate, deactivate, add or remove nothing, and the scene holds many inactive
// renderers (pooled balls' spare digits and effects): the list is gathered again only after a
// change that could alter it.
const std::vector<Renderer*>& Renderer::ActiveIn(const World& world) {
    struct Kept {
        uint64_t world = 0, components = 0, trees = 0;
        bool made = false;
        std::vector<Renderer*> renderers;
    };
    // One list serves every caller, so asking for two worlds in turn gathers it again on each
    // call.
    static Kept kept;
    if (kept.made && kept.world == world.Serial() && kept.components == world.ComponentChanges() &&
        kept.trees == world.TreeChanges())
        return kept.renderers;
    kept.renderers.clear();
    FirstInWorld(world, [&](Renderer* renderer) {
        // Only the object's state is tested: a disabled renderer on an active object is listed
        // too, and IsVisible() tells them apart.
        if (renderer->gameObject->ActiveInHierarchy()) kept.renderers.push_back(renderer);
        // Returning false keeps the walk going to the end of the list.
        return false;
    });
    kept = {world.Serial(), world.ComponentChanges(), world.TreeChanges(), true, std::move(kept.renderers)};
    return kept.renderers;
}

bool Renderer::IsVisible() const {
    return IsActiveAndEnabled() && !gameObject->IsTemplate();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> assigned) {
    materials = std::move(assigned);
    // Everything assigned counts as shared, even a copy this renderer made earlier, so the next
    // GetMaterial() copies it again.
    owned.flags.assign(materials.size(), false);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::move(material);
    owned.flags.resize(materials.size(), false);
    owned.flags[0] = false;
}

void Renderer::MakeOwn(size_t slot) {
    // A clone starts with no flags at all; growing the list marks the missing slots as shared and
    // keeps the flags already set.
    owned.flags.resize(materials.size(), false);
    if (owned.flags[slot] || materials[slot] == nullptr) return;
    materials[slot] = materials[slot]->Copy();
    owned.flags[slot] = true;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (materials.empty()) return nullptr;
    MakeOwn(0);
    return materials[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (size_t slot = 0; slot < materials.size(); ++slot)
        MakeOwn(slot);
    return materials;
}

int Renderer::RenderQueue() const {
    return materials.empty() || materials[0] == nullptr ? Material::kGeometryQueue
                                                        : materials[0]->renderQueue;
}

} // namespace Engine
