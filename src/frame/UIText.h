#pragma once
// Keeps the text label of its object in the player's language: translated whenever it is
// enabled and again on "ChangeLanguage". The label's current text is both what is looked up
// and what is shown, so it switches between its two forms as the language changes.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/MessageCenter.h"

namespace Frame {

class UIText : public Engine::Behaviour<UIText>, public IMessage {
public:
    // The label on the same object, taken when the component wakes.
    Engine::Handle<Engine::Text> text;
    int CNFontSize = 25;
    int ENFontSize = 25;

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;
    void message(const MessagePtr& message) override;

    void Refresh();
};

} // namespace Frame
