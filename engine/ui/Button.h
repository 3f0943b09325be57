#pragma once
// A button: tells its listeners when it is clicked (pressed and released on it).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button : public Behaviour<Button, Selectable> {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override {
        if (Works()) onClick.Invoke();
    }
};

} // namespace Engine
