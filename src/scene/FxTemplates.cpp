#include "scene/FxTemplates.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"

namespace {

using Engine::Color;
using Engine::Vector3;

// How one effect looks. One-shot effects stop emitting and let their last particles die
// before the game destroys the clone; attachments loop for as long as the ball keeps them.
struct EffectLook {
    std::string_view path = {};
    float duration = 1;
    bool loop = false;
    float particleLifetime = 0.5f;
    float speed = 1;
    float size = 0.1f;
    Color color = Color::White();
    float emissionRate = 0;
    std::vector<Engine::ParticleSystem::Burst> bursts = {};
    float shapeRadius = 0.2f;
    float gravity = 0;
    Vector3 position = {}; // of the template; a clone placed elsewhere moves from here
};

std::vector<EffectLook> EffectLooks() {
    return {
        // A ball bursting as it leaves the chain.
        {.path = Constant::Prefab_FX,
         .duration = 0.2f,
         .particleLifetime = 0.6f,
         .speed = 3,
         .size = 0.15f,
         .color = Color::FromRgb8(255, 236, 170),
         .bursts = {{0, 24}},
         .gravity = 0.5f},
        // A ball struck by lightning.
        {.path = Constant::Prefab_LightningDIe,
         .duration = 0.3f,
         .speed = 4,
         .size = 0.12f,
         .color = Color::FromRgb8(150, 220, 255),
         .emissionRate = 20,
         .bursts = {{0, 16}},
         .shapeRadius = 0.25f},
        // Frost sweeping over the play field as the chain freezes.
        {.path = Constant::Prefab_IceStart,
         .duration = 4,
         .particleLifetime = 1.5f,
         .speed = 0.8f,
         .size = 0.4f,
         .color = Color::FromRgb8(200, 240, 255),
         .emissionRate = 60,
         .bursts = {{0, 40}},
         .shapeRadius = 4,
         .gravity = -0.05f,
         .position = {0, 1, 0}},
        // The ice shell on a frozen ball.
        {.path = Constant::Prefab_Ice,
         .loop = true,
         .particleLifetime = 0.8f,
         .speed = 0.2f,
         .size = 0.12f,
         .color = Color::FromRgb8(170, 225, 255),
         .emissionRate = 12,
         .shapeRadius = 0.3f},
        // The shell breaking as the ball thaws.
        {.path = Constant::Prefab_IceEnd,
         .duration = 0.2f,
         .particleLifetime = 0.6f,
         .speed = 2,
         .color = Color::FromRgb8(220, 245, 255),
         .bursts = {{0, 18}},
         .shapeRadius = 0.3f,
         .gravity = 1},
        // The fire prop going off.
        {.path = Constant::Prefab_FireStart,
         .particleLifetime = 0.7f,
         .speed = 2.5f,
         .size = 0.25f,
         .color = Color::FromRgb8(255, 140, 40),
         .emissionRate = 30,
         .bursts = {{0, 30}},
         .shapeRadius = 0.3f,
         .gravity = -0.2f},
        // A ball burning down.
        {.path = Constant::Prefab_Fire,
         .duration = 2,
         .particleLifetime = 0.6f,
         .speed = 0.8f,
         .size = 0.2f,
         .color = Color::FromRgb8(255, 90, 30),
         .emissionRate = 35,
         .shapeRadius = 0.25f,
         .gravity = -0.3f},
        // The bomb blast.
        {.path = Constant::Prefab_Bomb,
         .duration = 0.5f,
         .particleLifetime = 1.2f,
         .speed = 5,
         .size = 0.3f,
         .color = Color::FromRgb8(255, 170, 60),
         .emissionRate = 20,
         .bursts = {{0, 60}},
         .shapeRadius = 0.4f,
         .gravity = 0.3f},
        // The spark a lightning bolt leaves on a ball.
        {.path = Constant::Prefab_LightningStar,
         .duration = 0.5f,
         .loop = true,
         .particleLifetime = 0.4f,
         .color = Color::FromRgb8(255, 245, 120),
         .emissionRate = 16},
        // The win firework: three volleys high over the field.
        {.path = Constant::Prefab_HuaFX,
         .duration = 1.6f,
         .particleLifetime = 1,
         .speed = 4,
         .size = 0.2f,
         .color = Color::FromRgb8(255, 120, 200),
         .bursts = {{0, 50}, {0.7f, 50}, {1.4f, 50}},
         .shapeRadius = 0.5f,
         .gravity = 0.4f,
         .position = {0, 3, 0}},
    };
}

// "Prefabs/FX/BZ" is named "BZ".
std::string NameOf(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

} // namespace

void RegisterFxTemplates(Engine::World& world) {
    for (const EffectLook& look : EffectLooks()) {
        Engine::GameObject* effect = world.CreateTemplate(NameOf(look.path));
        effect->transform->SetLocalPosition(look.position);
        auto* particles = effect->AddComponent<Engine::ParticleSystem>();
        particles->duration = look.duration;
        particles->loop = look.loop;
        particles->startLifetime = look.particleLifetime;
        particles->startSpeed = look.speed;
        particles->startSize = look.size;
        particles->startColor = look.color;
        particles->emissionRate = look.emissionRate;
        particles->bursts = look.bursts;
        particles->shapeRadius = look.shapeRadius;
        particles->gravityModifier = look.gravity;
        world.resources.RegisterTemplate(std::string(look.path), effect);
    }
}
