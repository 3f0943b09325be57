/*
 * Prepares the objects a panel test needs and records what the panels do. Set-up makes the canvas
 * and the cameras first, then the game manager, and fetches the UI manager last. A test registers
 * a template for a descriptor, opens it through the UI manager, and then reads the journal for the
 * order of events or the panel stack for what is open.
 */
#pragma once
// A booted game with a UI root, and panel templates to open: plain ones, and animated ones
// whose "Enter" and "Exit" states last kEnterLength and kExitLength seconds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/UIType.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "support/GameTest.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"

namespace UITesting {

// A panel that writes "enter:<name>" and "exit:<name>" into a journal and shows its labels.
class TestPanel : public Engine::Behaviour<TestPanel, UIBase> {
public:
    // Not owned: it points at the fixture's list, and null means that nothing is recorded.
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onEnter;

    // The entry is written before the hook and the base class run, so if the hook opens another
    // panel, this panel's entry still comes first.
    void OnEnter() override {
        if (journal) journal->push_back("enter:" + gameObject->name);
        if (onEnter) onEnter();
        UIBase::OnEnter();
    }
    void OnExit() override {
        if (journal) journal->push_back("exit:" + gameObject->name);
        UIBase::OnExit();
    }
    // Gives tests a way to set the label members inherited from UIBase; the getters below read
    // them back.
    void SetLabels(Engine::Text* gold, Engine::Text* level, Engine::Text* diamond) {
        GoldText = gold;
        LevelText = level;
        DiamondText = diamond;
    }
    Engine::Text* Gold() const { return GoldText.Get(); }
    Engine::Text* Level() const { return LevelText.Get(); }
    Engine::Text* Diamond() const { return DiamondText.Get(); }
};

// Another panel class, for typed look-ups.
class OtherPanel : public Engine::Behaviour<OtherPanel, UIBase> {};

class PanelFixture : public GameTesting::GameTest {
protected:
    static constexpr float kEnterLength = 0.5f;
    static constexpr float kExitLength = 0.25f;

    void SetUp() override {
        GameTest::SetUp();
        Engine::GameObject* root = Make("Canvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        Make("UICamera", root)->AddComponent<Engine::Camera>();
        Engine::GameObject* mainCamera = Make("Main Camera");
        // The tag marks this camera, and not the UI one, as the main camera.
        mainCamera->tag = Engine::Camera::kMainCameraTag;
        mainCamera->AddComponent<Engine::Camera>();
        // Added once the canvas and both cameras are in place, so they are there when it boots.
        boot = Make("GameManager")->AddComponent<GameManager>();
        manager = UIManager::Instance();
    }

    // A panel template under the descriptor's path (its name the descriptor's name).
    TestPanel* AddPanelTemplate(const UIType& type, bool animated = false) {
        Engine::GameObject* root = world.CreateTemplate(std::string(type.Name()));
        root->AddComponent<Engine::RectTransform>()->Stretch();
        auto* panel = root->AddComponent<TestPanel>();
        panel->journal = &journal;
        if (animated) panel->animator = root->AddComponent<Engine::Animator>(Animations());
        world.resources.RegisterTemplate(std::string(type.Path()), root);
        return panel;
    }

    static std::shared_ptr<const Engine::AnimatorController> Animations() {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddState({"Idle", 1.0f})
            .AddState({"Enter", kEnterLength, 1, false})
            .AddState({"Exit", kExitLength, 1, false});
        return controller;
    }

    // Gives null when the manager returns null or a panel of another class, such as OtherPanel.
    TestPanel* Open(const UIType& type) { return dynamic_cast<TestPanel*>(manager->OpenUI(type)); }

    // The names on the stack, bottom first.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (const UIType& type : manager->panelStack)
            names.emplace_back(type.Name());
        return names;
    }

    // Needs a panel whose canvasGroup is set, as it is read without a check.
    static bool TakesTouches(const UIBase* panel) { return panel->canvasGroup->blocksRaycasts; }

    GameManager* boot = nullptr;
    UIManager* manager = nullptr;
    std::vector<std::string> journal;
};

} // namespace UITesting
