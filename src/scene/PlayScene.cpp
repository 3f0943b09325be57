/*
 * Assembles the play scene object by object in a fixed order and hands back pointers to the few
 * objects that other code drives. Build first defines the cannon's layers and registers the
 * content, because the helpers below look layers up by name and take templates and materials from
 * the world's registry. The helpers each place one part of the scene and share nothing but the
 * world. The level table travels by move from the caller into the level loader.
 */
#include "scene/PlayScene.h"

#include <string>
#include <string_view>
#include <utility>

#include "cannon/CanonController.h"
#include "cannon/WorldBoundsController.h"
#include "chain/NodeDestroyer.h"
#include "chain/NodeSpawner.h"
#include "core/Constant.h"
#include "core/GameManager.h"
#include "core/GameStateManagerController.h"
#include "core/NodeManagerHandler.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "fx/FXMananger.h"
#include "fx/FireWorkManager.h"
#include "fx/LightningController.h"
#include "fx/NodeMaterialManger.h"
#include "levels/LoadCellData.h"
#include "levels/SpeedAdjuster.h"
#include "scene/BallMaterials.h"
#include "scene/BallTemplate.h"
#include "scene/CanvasTemplate.h"
#include "scene/CharacterTemplates.h"
#include "scene/Content.h"
#include "scene/SoundClips.h"
#include "scene/Textures.h"
#include "ui/CanvasManager.h"

namespace PlayScene {

namespace {

using Engine::GameObject;
using Engine::Vector3;

// The cannon's collider: what a tap on the cannon hits before the floor below it.
constexpr Vector3 kCanonColliderSize{0.9f, 0.7f, 0.9f};

GameObject* Make(Engine::World& world, std::string_view name, GameObject* parent = nullptr) {
    return world.CreateGameObject(std::string(name), parent ? parent->transform : nullptr);
}

// Pitched 90 degrees down from kCameraHeight, the camera sees the floor's x axis across the screen
// and its z axis up it.
Engine::Camera* MakeMainCamera(Engine::World& world) {
    GameObject* eye = Make(world, "Main Camera");
    eye->tag = std::string(Engine::Camera::kMainCameraTag);
    eye->transform->SetPosition({0, kCameraHeight, 0});
    eye->transform->SetEulerAngles({90, 0, 0}); // looking down, +z up the screen
    return eye->AddComponent<Engine::Camera>();
}

// The UI root with its camera, which draws the UI layer over the play field, and the in-game
// canvas under it.
CanvasManager* MakeCanvas(Engine::World& world) {
    GameObject* root = Make(world, Constant::Name_Canvas);
    root->layer = Engine::Layers::NameToLayer(Constant::layer.Layer_UI);
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::GraphicRaycaster>();

    GameObject* eye = Make(world, Constant::Name_UICamera, root);
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->depth = 1;
    // Only depth is cleared, so the colours the main camera has drawn stay visible wherever the UI
    // leaves them uncovered.
    camera->clearFlags = Engine::CameraClearFlags::Depth;
    // Just the UI layer is drawn here; without the mask this camera would draw the play field a
    // second time, from its own position.
    camera->cullingMask = Engine::Layers::GetMask({Constant::layer.Layer_UI});

    return CanvasTemplate::BuildCanvas(world, *root);
}

void MakeScenery(Engine::World& world) {
    // The inner call runs first, so "BG" exists as the parent and the door can be found by the
    // path "BG/Door".
    GameObject* door = Make(world, "Door", Make(world, "BG"));
    door->AddComponent<Engine::MeshRenderer>("Cube")->SetSharedMaterial(
        Textures::PictureMaterial(world, "Door", Textures::kDoor, Textures::kDoorQueue));
    door->transform->SetLocalScale({0.8f, 0.4f, 0.8f});
}

void MakeEffects(Engine::World& world) {
    GameObject* fx = Make(world, "FX");
    fx->AddComponent<FXMananger>();
    fx->AddComponent<FireWorkManager>();
    fx->AddComponent<LightningController>();
    // The material manager starts empty and is filled from the world's registry, so this has to
    // come after RegisterContent.
    FillBallMaterials(*fx->AddComponent<NodeMaterialManger>(), world.resources);
}

// Needs both DefineLayers and RegisterContent to have run: the layer number comes from a lookup by
// name and the ball template from the registry.
Controllers::CanonController* MakeCanon(Engine::World& world) {
    GameObject* canon = Make(world, "Canon");
    canon->layer = Engine::Layers::NameToLayer(Controllers::CanonController::kCanonLayer);
    auto* collider = canon->AddComponent<Engine::BoxCollider>();
    collider->size = kCanonColliderSize;
    // Raising the centre by half the height puts the box's base at the cannon's origin: 0.7 high
    // with its centre at 0.35, it spans 0 to 0.7.
    collider->center = {0, kCanonColliderSize.y / 2, 0};

    GameObject* model = BuildFrogCanon(world, *canon);
    auto* controller = canon->AddComponent<Controllers::CanonController>();
    controller->frogCanon = model;
    controller->nodeTemplate = world.resources.LoadTemplate(BallTemplate::kPath);
    return controller;
}

void MakeBounds(Engine::World& world) {
    GameObject* bounds = Make(world, "WorldBounds");
    auto* volume = bounds->AddComponent<Engine::BoxCollider>();
    // As a trigger the volume reports what enters and leaves it without pushing the balls about.
    volume->isTrigger = true;
    volume->size = {kBoundsWidth, kBoundsHeight, kBoundsDepth};
    // A quarter of the height sets the volume mostly above the floor: 4 high with its centre at 1,
    // it spans y from -1 to 3.
    volume->center = {0, kBoundsHeight / 4, 0};
    bounds->AddComponent<Controllers::WorldBoundsController>();
}

} // namespace

Objects Build(Engine::World& world) {
    return Build(world, LoadCellData::LoadTable());
}

Objects Build(Engine::World& world, CellData table) {
    // Layers come before any object, since MakeCanon asks for its layer by name and would not get
    // the right index from an undefined one.
    Controllers::CanonController::DefineLayers();
    RegisterContent(world);

    Objects objects;
    // Placed ahead of the managers, so that the sound manager with the clip list is there before
    // any of them can play a sound.
    SoundClips::PlaceSoundManager(world);
    objects.mainCamera = MakeMainCamera(world);
    objects.canvas = MakeCanvas(world);
    MakeScenery(world);
    Make(world, "GameManager")->AddComponent<GameManager>();

    Make(world, "NodeDestroyer")->AddComponent<Nodes::NodeDestroyer>();
    GameObject* handler = Make(world, "NodeManagerHandler");
    handler->AddComponent<NodeManagerHandler>();
    handler->AddComponent<GameStateManagerController>();
    MakeEffects(world);
    BuildFrog(world);
    BuildHuman(world);

    objects.relay = Make(world, "SpeedAdjuster")->AddComponent<SpeedAdjuster>();
    // The loader clones the layout before the spawner and the cannon look for the gutter.
    objects.loader = Make(world, "LoadCellData")->AddComponent<LoadCellData>(std::move(table));
    objects.spawner = Make(world, "NodeSpawner")->AddComponent<Nodes::NodeSpawner>();
    objects.canon = MakeCanon(world);
    MakeBounds(world);
    return objects;
}

} // namespace PlayScene
