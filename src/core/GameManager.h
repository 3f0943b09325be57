#pragma once
// The boot object: loads the save data and builds the canvas parents under which coin
// flights, panels and prompts are created; at its first frame it settles the application's
// settings (log off, 60 frames per second, running in the background) and tells the player
// when the save could not be read.
#include "core/GameConfig.h"
#include "core/SceneInstance.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

class GameManager : public Engine::Behaviour<GameManager> {
public:
    // Shown once at the start when the save exists but cannot be read.
    static constexpr const char* kUnreadableSaveNotice =
        "Your save could not be read: it is kept as it is, and this game is not saved";

    GameConfig config;
    // The first boot object created; a later one leaves it in place.
    static GameManager* Instance() { return instance.Get(); }
    Engine::Handle<Engine::GameObject> flyParent;
    // The scene's UI root "Canvas".
    Engine::Handle<Engine::RectTransform> canvas;
    // The camera of the UI root's child "UICamera".
    Engine::Handle<Engine::Camera> UICamera;
    Engine::Handle<Engine::GameObject> uiParents;
    Engine::Handle<Engine::GameObject> promptParent;

    void Awake() override;
    void Start() override;

    // Finds the UI root and its camera, and finds or builds "flyParent", "uiParents" and
    // "promptParent" directly under it.
    void CommonParent();

private:
    static inline SceneInstance<GameManager> instance;
};
