#pragma once
// The registry of ball materials: body colours by value, digit glyphs and prop looks.
// The slots are filled when the scene is built (FillBallMaterials in scene/BallMaterials.h);
// an empty slot is a null pointer.
#include <memory>
#include <vector>

#include "core/SceneInstance.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class NodeMaterialManger : public Engine::Behaviour<NodeMaterialManger> {
public:
    static constexpr int kMaterialSlots = 14;
    static constexpr int kNumMaterialSlots = 13;
    static constexpr int kPropMaterialSlots = 5;

    // Body materials: 0 ... 10 for the values 2 ... 2048, 11 for every other value.
    std::vector<std::shared_ptr<Engine::Material>> materials =
        std::vector<std::shared_ptr<Engine::Material>>(kMaterialSlots);
    // Digit glyphs: slot d shows the digit d, slot 10 the suffix of values 4096 and above.
    std::vector<std::shared_ptr<Engine::Material>> numMaterials =
        std::vector<std::shared_ptr<Engine::Material>>(kNumMaterialSlots);
    // Prop looks by prop kind: frozen, fire, lightning, array, bomb.
    std::vector<std::shared_ptr<Engine::Material>> propMaterials =
        std::vector<std::shared_ptr<Engine::Material>>(kPropMaterialSlots);

    // The first registry created in the scene.
    static NodeMaterialManger* Instance() { return instance.Get(); }

    void Awake() override;

private:
    static inline SceneInstance<NodeMaterialManger> instance;
};
