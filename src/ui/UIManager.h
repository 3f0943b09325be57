#pragma once
// The panel stack: panels are cloned once from their templates under the boot object's
// "uiParents", cached by name, and stacked as they open. The top panel takes touches; the
// panels under it are paused until the ones above are closed.
//
// Every descriptor on the stack names a cached panel. A panel whose object has been destroyed
// is found out when it is next opened or closed: its entry and its descriptors are dropped
// then, and opening it again clones a new one.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/UIType.h"
#include "engine/core/Object.h"
#include "frame/Singleton.h"
#include "ui/UIBase.h"

class UIManager : public Frame::Singleton<UIManager> {
public:
    // Every panel created so far, by name; closing keeps the entry.
    std::map<std::string, Engine::Handle<UIBase>, std::less<>> panels;
    // Descriptors of the open panels; the last one is the top.
    std::vector<UIType> panelStack;

    // Enters the panel (cloning it on first use) and pushes it; nothing if it is already on
    // top or cannot be made.
    UIBase* OpenUI(const UIType& _type);
    // The cached panel as a T; nothing (and "NoPanel" logged) when none is alive.
    template <class T> T* GetUI(const UIType& _type) {
        UIBase* panel = Alive(_type.Name());
        if (panel == nullptr) {
            LogNoPanel();
            return nullptr;
        }
        return dynamic_cast<T*>(panel);
    }
    // Pops the top panel and exits it; nothing when the stack is empty or the panel is gone.
    UIBase* CloseUI();
    // Closes panels from the top down, once for each cached panel or until the stack is empty.
    void CloseAllUI();
    // Forgets the panel of this name and takes its descriptors off the stack (the new top then
    // takes touches); the object is neither hidden nor destroyed.
    void RemoveUI(const UIType& _type);
    // Pauses the top panel and pushes the descriptor of a panel already opened.
    void PushUI(const UIType* _ui);
    // The top descriptor, left on the stack; nothing when the stack is empty.
    std::optional<UIType> CurrentUI() const;
    // Pops the top descriptor and resumes the panel under it.
    std::optional<UIType> PopPanel();
    // Forgets every panel and empties the stack; no panel is exited or destroyed.
    void Clear();

private:
    // The cached panel of that name if its object still exists.
    UIBase* Alive(std::string_view name) const;
    UIBase* CreatePanel(const UIType& type);
    void ResumeTop();
    static void LogNoPanel();
};
