#include "core/GameManager.h"

#include "core/Constant.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "frame/GameData.h"
#include "frame/GameSystem.h"
#include "fx/CoinFly3D.h"
#include "ui/Prompt_Dialog_Box.h"

namespace {

constexpr int kPromptSortingOrder = 200;

// A parent that covers the whole UI root, on the UI layer, with a neutral transform.
Engine::GameObject* MakeCanvasParent(Engine::World& world, const char* name, Engine::Transform* canvas) {
    Engine::GameObject* parent = world.CreateGameObject(name);
    parent->AddComponent<Engine::RectTransform>()->Stretch();
    parent->layer = Engine::Layers::NameToLayer(Constant::layer.Layer_UI);
    parent->transform->SetParent(canvas, false);
    parent->transform->SetLocalPosition({0, 0, 0});
    parent->transform->SetLocalEulerAngles({0, 0, 0});
    parent->transform->SetLocalScale({1, 1, 1});
    return parent;
}

// The child of that name directly under the UI root, or a new one built with `equip`.
template <class Equip>
Engine::GameObject* FindOrMakeParent(Engine::World& world, const char* name, Engine::Transform* canvas,
                                     Equip equip) {
    for (Engine::Transform* child : canvas->Children())
        if (child->gameObject->name == name) return child->gameObject;
    Engine::GameObject* parent = MakeCanvasParent(world, name, canvas);
    equip(*parent);
    return parent;
}

} // namespace

void GameManager::Awake() {
    if (!instance.Claim(this)) return;
    gameObject->world->DontDestroyOnLoad(gameObject);
    Frame::GameData::Instance()->Init();
    CommonParent();
    Frame::GameSystem::Instance()->CameraView();
}

void GameManager::Start() {
    // A save that exists but cannot be read is left as it is and the game plays in memory:
    // the player is told once, when the game starts.
    if (Frame::GameData::RecordProblem())
        Frame::GameSystem::Instance()->ShowPromptDialogBox(kUnreadableSaveNotice);
    Engine::Log::SetEnabled(false);
    Engine::Application::SetTargetFrameRate(60);
    Engine::Application::SetRunInBackground(true);
}

void GameManager::CommonParent() {
    Engine::World& world = *gameObject->world;
    Engine::GameObject* root = world.Find(Constant::Name_Canvas);
    if (root == nullptr) {
        Engine::Log::Error("no \"Canvas\" in the scene: the UI parents cannot be built");
        return;
    }
    canvas = root->GetComponent<Engine::RectTransform>();
    if (!canvas) canvas = root->AddComponent<Engine::RectTransform>();
    Engine::Transform* camera = root->transform->Find(Constant::Name_UICamera);
    UICamera = camera ? camera->gameObject->GetComponent<Engine::Camera>() : nullptr;
    if (!UICamera) Engine::Log::Error("no camera \"UICamera\" under the \"Canvas\"");

    Engine::Transform* under = root->transform;
    flyParent = FindOrMakeParent(world, "flyParent", under,
                                 [](Engine::GameObject& made) { made.AddComponent<CoinFly3D>(); });
    uiParents = FindOrMakeParent(world, "uiParents", under, [](Engine::GameObject&) {});
    promptParent = FindOrMakeParent(world, "promptParent", under, [](Engine::GameObject& made) {
        // A canvas of its own, so prompts draw above everything else.
        auto* own = made.AddComponent<Engine::Canvas>();
        own->overrideSorting = true;
        own->sortingOrder = kPromptSortingOrder;
        made.AddComponent<Prompt_Dialog_Box>();
    });
}
