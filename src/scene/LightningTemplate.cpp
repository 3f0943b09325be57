/*
 * Builds the lightning bolt as a template object, a thin tapering line with its own transparent
 * material and a component that shapes the bolt, and registers it under its resource path.
 */
#include "scene/LightningTemplate.h"

#include <memory>
#include <string>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

Engine::GameObject* BuildLightningTemplate(Engine::World& world) {
    const std::string_view path = Constant::Prefab_Lightning;
    // The object takes the last segment of the path as its name. Without a slash, rfind gives
    // npos, and npos + 1 wraps to 0, so the whole path would be the name.
    Engine::GameObject* bolt = world.CreateTemplate(std::string(path.substr(path.rfind('/') + 1)));

    auto* line = bolt->AddComponent<Engine::LineRenderer>();
    auto material =
        std::make_shared<Engine::Material>("Lightning Bolt", Engine::Color::FromRgb8(190, 230, 255));
    material->renderQueue = Engine::Material::kTransparentQueue;
    line->SetSharedMaterial(material);
    line->startWidth = 0.08f;
    line->endWidth = 0.04f;
    line->startColor = Engine::Color::White();
    line->endColor = Engine::Color::FromRgb8(150, 210, 255);

    auto* effect = bolt->AddComponent<Engine::LightningBolt>();
    effect->segments = 12;
    effect->chaosFactor = 0.12f;
    effect->flickerInterval = 0.05f;

    world.resources.RegisterTemplate(std::string(path), bolt);
    return bolt;
}
