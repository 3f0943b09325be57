/*
 * Keeps panels in two structures joined by name: a cache of handles that outlasts closing, and a
 * stack of descriptors whose back is the top. Opening looks the panel up, clones it on a miss,
 * enters it and then pushes it, which pauses the old top. Closing pops first, which resumes the
 * panel below, and then exits the popped one. Handles can go dead under the cache, so lookups pass
 * through Alive, and OpenUI and CloseUI drop a dead entry when they meet it.
 */
#include "ui/UIManager.h"

#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "frame/ObjectPool.h"

namespace {

std::string Joined(std::string_view text, std::string_view name) {
    std::string line(text);
    line += name;
    return line;
}

} // namespace

UIBase* UIManager::OpenUI(const UIType& _type) {
    const std::string_view name = _type.Name();
    // A destroyed panel on top does not count as open: it is cloned anew below.
    if (!panelStack.empty() && panelStack.back().Name() == name && Alive(name) != nullptr) {
        Engine::Log::Info(Joined("UI已经打开:", name));
        return nullptr;
    }
    UIBase* panel = Alive(name);
    if (panel == nullptr) {
        // A dead handle still occupies its key, and emplace does not overwrite an existing key, so
        // the entry must go before the new clone is cached.
        if (panels.contains(name)) RemoveUI(_type);
        panel = CreatePanel(_type);
        if (panel == nullptr) return nullptr;
        panels.emplace(std::string(name), panel);
    }
    // Entering comes before pushing, so listeners fired at once by a panel without an animator
    // still see the previous top in CurrentUI.
    panel->OnEnter();
    PushUI(&_type);
    return panel;
}

UIBase* UIManager::CloseUI() {
    const std::optional<UIType> popped = PopPanel();
    if (!popped) return nullptr;
    UIBase* panel = Alive(popped->Name());
    if (panel == nullptr) {
        Engine::Log::Error(Joined("未找到UI:", popped->Name()));
        // Drops the dead entry and any deeper descriptors of that name: with A, B, A stacked and A
        // destroyed, only B remains, already resumed by PopPanel.
        RemoveUI(*popped);
        return nullptr;
    }
    panel->OnExit();
    return panel;
}

void UIManager::CloseAllUI() {
    // The count is read up front because CloseUI may erase cache entries on the way.
    const size_t count = panels.size();
    for (size_t i = 0; i < count && !panelStack.empty(); ++i)
        CloseUI();
}

void UIManager::RemoveUI(const UIType& _type) {
    const std::string_view name = _type.Name();
    if (auto entry = panels.find(name); entry != panels.end()) panels.erase(entry);
    // Must be read before the erase, which changes what the back of the stack is.
    const bool wasTop = !panelStack.empty() && panelStack.back().Name() == name;
    std::erase_if(panelStack, [&](const UIType& held) { return held.Name() == name; });
    if (wasTop) ResumeTop();
}

void UIManager::PushUI(const UIType* _ui) {
    if (_ui == nullptr) {
        Engine::Log::Error("UI为空！");
        return;
    }
    // Only opened panels may be stacked, so every descriptor names a cached panel.
    if (!panels.contains(_ui->Name())) {
        LogNoPanel();
        return;
    }
    // The old top has to be paused before push_back, while it is still the back.
    if (!panelStack.empty())
        if (UIBase* top = Alive(panelStack.back().Name())) top->OnPause();
    panelStack.push_back(*_ui);
}

std::optional<UIType> UIManager::CurrentUI() const {
    if (panelStack.empty()) return std::nullopt;
    return panelStack.back();
}

std::optional<UIType> UIManager::PopPanel() {
    if (panelStack.empty()) {
        Engine::Log::Info("未发现UI");
        return std::nullopt;
    }
    // A copy, since pop_back destroys the element.
    const UIType popped = panelStack.back();
    panelStack.pop_back();
    ResumeTop();
    return popped;
}

void UIManager::Clear() {
    panels.clear();
    panelStack.clear();
}

UIBase* UIManager::Alive(std::string_view name) const {
    auto entry = panels.find(name);
    return entry == panels.end() ? nullptr : entry->second.Get();
}

UIBase* UIManager::CreatePanel(const UIType& type) {
    GameManager* boot = GameManager::Instance();
    Engine::GameObject* parent = boot ? boot->uiParents.Get() : nullptr;
    // The pool logs a template it cannot load.
    Engine::GameObject* object = Frame::ObjectPool::Instance()->Create(std::string(type.Path()), parent);
    if (object == nullptr) return nullptr;
    auto* panel = object->GetComponent<UIBase>();
    if (panel == nullptr) {
        Engine::Log::Error(Joined("panel template without a UIBase: ", type.Path()));
        // Hands the clone back to the pool; the null result makes OpenUI return before it caches
        // or stacks anything.
        Frame::ObjectPool::Instance()->Recycle(object, nullptr);
    }
    return panel;
}

void UIManager::ResumeTop() {
    if (panelStack.empty()) return;
    if (UIBase* top = Alive(panelStack.back().Name())) top->OnResume();
}

void UIManager::LogNoPanel() {
    Engine::Log::Error("NoPanel");
}
