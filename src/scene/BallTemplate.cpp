#include "scene/BallTemplate.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "chain/NodeMotor.h"
#include "chain/NumberNode.h"
#include "chain/PathFollower.h"
#include "core/Constant.h"
#include "core/References.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "scene/AnimationTemplates.h"
#include "scene/Textures.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr float kBallScale = Nodes::NumberNode::DIAMETER; // the built-in sphere is one unit across
// A digit's picture as drawn in the four-digit look; the digit group scales it up for fewer
// digits (see NumberNode).
constexpr Vector3 kDigitScale{0.11f, 0.157f, 1};
// The camera looks down with world +x to the right, while slot 0 (the leading digit) lies at
// the largest local x: the digit group is turned half a turn about the vertical so that the
// number reads from left to right, and each digit is turned back so that it stands upright.
constexpr Vector3 kDigitGroupTurn{0, 180, 0};
constexpr Vector3 kDigitTurn{90, 180, 0}; // lying flat, read from above
// The soft shadow under every ball, a little larger than it and cast towards the lower right;
// the ball's centre rides on the floor.
constexpr float kShadowSize = 0.6f;
constexpr Vector3 kShadowOffset{0.05f, 0.005f, -0.06f};

int NodeLayer() {
    const std::string_view name = References::LayerNames::NODE_LAYER;
    if (Engine::Layers::NameToLayer(name) < 0)
        Engine::Layers::Define(BallTemplate::kNodeLayerIndex, std::string(name));
    return std::max(Engine::Layers::NameToLayer(name), 0);
}

GameObject* Part(Engine::World& world, std::string_view name, GameObject* parent) {
    return world.CreateGameObject(std::string(name), parent->transform);
}

// A prop effect child: a looping glow in the prop's colour, hidden until a prop look shows it.
GameObject* EffectChild(Engine::World& world, GameObject* root, std::string_view name, Engine::Color color) {
    GameObject* effect = Part(world, name, root);
    auto* particles = effect->AddComponent<Engine::ParticleSystem>();
    particles->duration = 1.0f;
    particles->loop = true;
    particles->startLifetime = 0.6f;
    particles->startSpeed = 0.3f;
    particles->startSize = 0.12f;
    particles->startColor = color;
    particles->emissionRate = 14;
    particles->shapeRadius = 0.28f;
    effect->SetActive(false);
    return effect;
}

// Lies flat under the ball, drawn before it and after the ground and the gutter.
void AddShadow(Engine::World& world, GameObject* root) {
    GameObject* shadow = Part(world, BallTemplate::kShadowName, root);
    shadow->transform->SetLocalPosition(kShadowOffset);
    shadow->transform->SetLocalEulerAngles({90, 0, 0});
    auto* sprite = shadow->AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = Textures::Get(world, std::string(Constant::path.Path_Shadow) + "Ball");
    if (sprite->sprite) sprite->pixelsPerUnit = static_cast<float>(sprite->sprite->height) / kShadowSize;
    auto look = std::make_shared<Engine::Material>("Ball Shadow");
    look->renderQueue = Textures::kShadowQueue;
    sprite->SetSharedMaterial(look);
}

} // namespace

GameObject* BuildBallTemplate(Engine::World& world) {
    GameObject* root = world.CreateTemplate(std::string(BallTemplate::kRootName));
    root->layer = NodeLayer();
    auto* follower = root->AddComponent<Following::PathFollower>();
    auto* motor = root->AddComponent<Motors::NodeMotor>();
    auto* trigger = root->AddComponent<Engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = Vector3::One() * BallTemplate::kTriggerSize;
    auto* body = root->AddComponent<Engine::Rigidbody>();
    body->SetKinematic(true);
    body->useGravity = false;

    AddShadow(world, root);
    GameObject* dataBall = Part(world, BallTemplate::kDataBallName, root);
    GameObject* jellyBox = Part(world, BallTemplate::kJellyBoxName, dataBall);
    auto* animator =
        jellyBox->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kBall));
    animator->cullingMode = Engine::AnimatorCullingMode::CullCompletely; // the wobble is only seen
    GameObject* jelly = Part(world, BallTemplate::kBodyName, jellyBox);
    jelly->transform->SetLocalScale(Vector3::One() * kBallScale);
    auto* jellyRenderer = jelly->AddComponent<Engine::SkinnedMeshRenderer>("Sphere");

    GameObject* digitGroup = Part(world, BallTemplate::kDigitGroupName, dataBall);
    digitGroup->transform->SetLocalEulerAngles(kDigitGroupTurn);
    std::array<GameObject*, 4> digits{};
    std::array<Engine::MeshRenderer*, 4> digitRenderers{};
    for (size_t slot = 0; slot < digits.size(); ++slot) {
        digits[slot] =
            Part(world, std::string(BallTemplate::kDigitPrefix) + std::to_string(slot), digitGroup);
        digits[slot]->transform->SetLocalEulerAngles(kDigitTurn);
        digits[slot]->transform->SetLocalScale(kDigitScale);
        digitRenderers[slot] = digits[slot]->AddComponent<Engine::MeshRenderer>("Quad");
        digits[slot]->SetActive(false);
    }

    GameObject* propsBall = Part(world, BallTemplate::kPropsBallName, root);
    propsBall->transform->SetLocalScale(Vector3::One() * kBallScale);
    auto* propRenderer = propsBall->AddComponent<Engine::MeshRenderer>("Sphere");
    propsBall->SetActive(false);

    using Engine::Color;
    GameObject* iceFX = EffectChild(world, root, "iceFX", Color::FromRgb8(170, 225, 255));
    GameObject* fireFX = EffectChild(world, root, "fireFX", Color::FromRgb8(255, 110, 30));
    GameObject* ligFX = EffectChild(world, root, "ligFX", Color::FromRgb8(255, 245, 120));
    GameObject* restFX = EffectChild(world, root, "restFX", Color::FromRgb8(120, 255, 160));
    GameObject* bombFX = EffectChild(world, root, "bombFX", Color::FromRgb8(255, 80, 80));

    // Added last, so that a clone's other root components are in place when it wakes.
    auto* node = root->AddComponent<Nodes::NumberNode>();
    node->dataBall = dataBall;
    node->digitGroup = digitGroup;
    node->propsBall = propsBall;
    node->iceFX = iceFX;
    node->fireFX = fireFX;
    node->ligFX = ligFX;
    node->restFX = restFX;
    node->bombFX = bombFX;
    for (size_t slot = 0; slot < digits.size(); ++slot) {
        node->num[slot] = digits[slot];
        node->numMeshRenderers[slot] = digitRenderers[slot];
    }
    // A clone wakes before its children's components are attached, so the parts its set-up
    // would look up below the root are wired here as well.
    node->boxCollider = trigger;
    node->pathFollower = follower;
    node->nodeMotor = motor;
    node->animator = animator;
    node->meshRenderer = jellyRenderer;
    node->propMeshRenderer = propRenderer;

    world.resources.RegisterTemplate(std::string(BallTemplate::kPath), root);
    return root;
}
