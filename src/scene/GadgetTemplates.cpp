/*
 * Builds three small animated scene pieces, each a root object with an Animator and the component
 * that goes with it. The jelly and the spawner get their visible shape from AddBody, as a separate
 * child, so that the animation can deform it without touching the root. The shake holder has no
 * shape of its own.
 */
#include "scene/GadgetTemplates.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "fx/BallSpawner.h"
#include "fx/Jelly_anim.h"
#include "fx/ScreenShake.h"
#include "scene/AnimationTemplates.h"

namespace {

using Engine::Color;
using Engine::GameObject;

void AddBody(Engine::World& world, GameObject* root, const char* mesh, Engine::Vector3 scale, Color color) {
    GameObject* body = world.CreateGameObject("Body", root->transform);
    body->transform->SetLocalScale(scale);
    auto material = std::make_shared<Engine::Material>(std::string(root->name), color);
    // Alpha decides the queue: the jelly's 0.85 goes to the transparent one, while the spawner's 1
    // keeps the material's default.
    if (color.a < 1) material->renderQueue = Engine::Material::kTransparentQueue;
    body->AddComponent<Engine::MeshRenderer>(mesh)->SetSharedMaterial(std::move(material));
}

} // namespace

GameObject* BuildJelly(Engine::World& world) {
    GameObject* root = world.CreateGameObject("Jelly");
    // The collider sits on the root, so the body's flattened scale and its wobble leave the
    // trigger's size alone.
    root->AddComponent<Engine::BoxCollider>()->isTrigger = true;
    AddBody(world, root, "Cube", {1, 0.6f, 1}, Color(1.0f, 0.45f, 0.7f, 0.85f));
    root->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kJelly));
    root->AddComponent<Jelly_anim>();
    return root;
}

GameObject* BuildBallSpawner(Engine::World& world, GameObject* ball) {
    GameObject* root = world.CreateGameObject("BallSpawner");
    AddBody(world, root, "Cylinder", {0.7f, 0.3f, 0.7f}, Color(0.35f, 0.55f, 0.9f, 1));
    root->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kBallSpawner));
    // The ball is passed on as given, with no null check here.
    root->AddComponent<BallSpawner>()->ball = ball;
    return root;
}

GameObject* BuildScreenShake(Engine::World& world) {
    GameObject* root = world.CreateGameObject("ScreenShake");
    auto* shake = root->AddComponent<AnimationManagers::ScreenShake>();
    // The ScreenShake component is added before the Animator exists, so its reference has to be
    // filled in by hand afterwards.
    shake->camAnim =
        root->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kScreenShake));
    return root;
}
