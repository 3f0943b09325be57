#pragma once
// The base of every full-screen panel of the panel stack.
//
// Entering shows the panel above its siblings and plays its "Enter" animation; exiting plays
// "Exit" (the animation hides it) or, without an animator, deactivates it at once. The enter
// and exit callbacks fire once when the animation's wait has run out, then are emptied.
// A paused panel (one under the top of the stack) stays visible but takes no touches.
// Panels show the gold, level and diamond counters that their dataType flags ask for, from the
// counter messages of the message center.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "frame/DataTypes.h"
#include "frame/MessageCenter.h"
#include "ui/IUIBase.h"

using EnterCompleteHander = std::function<void()>;
using ExitCompleteHander = std::function<void()>;

// A panel class derives as: class ShopPanel : public Engine::Behaviour<ShopPanel, UIBase>.
class UIBase : public Engine::Behaviour<UIBase>, public IUIBase, public Frame::IMessage {
public:
    Engine::Handle<Engine::Animator> animator;
    // Taken from the object (or added to it) on the first enter.
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    Frame::DataType dataType{};
    // Add with AddListener(EnterCompleteHander); each fires at most once per enter or exit.
    Engine::UIEvent<> enterHander;
    Engine::UIEvent<> exitHander;

    // Registers with the message center.
    void Start() override;
    // Unregisters, if the message center is still there.
    void OnDestroy() override;
    void OnEnter() override;
    void OnExit() override;
    void OnPause() final;
    void OnResume() final;
    // Hooks for panel classes; the base never calls them.
    virtual void AddListeners() {}
    virtual void RemoveListeners() {}
    // Shows args[0] in the counter's label when dataType includes the counter.
    void UpdateInfo(Frame::DataType InfoType, const std::vector<int32_t>& args) override;
    // "UpdateUIGold", "UpdateUILevel", "UpdateUIDiamond" and "UpdateProcess" reach UpdateInfo.
    void message(const Frame::MessagePtr& message) override;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    Engine::Handle<Engine::Text> GoldText;
    Engine::Handle<Engine::Text> LevelText;
    Engine::Handle<Engine::Text> DiamondText;

private:
    // Plays the state, then calls `done` one frame plus the state's length later.
    void PlayAndWait(std::string_view state, std::function<void()> done);
};
