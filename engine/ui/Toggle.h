#pragma once
// An on/off switch: a click flips it. Its graphic (a check mark) is enabled while it is on.
#include "engine/scene/CloneMap.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Toggle : public Behaviour<Toggle, Selectable> {
public:
    Handle<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Tells the listeners when the state changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnEnable() override { ShowState(); }
    void OnPointerClick(const PointerEventData&) override {
        if (Works()) SetIsOn(!isOn);
    }
    void RemapReferences(const CloneMap& map) override { map.Remap(graphic); }

private:
    void Set(bool on, bool notify) {
        if (on == isOn) return;
        isOn = on;
        ShowState();
        if (notify) onValueChanged.Invoke(isOn);
    }
    void ShowState() {
        if (graphic) graphic->SetEnabled(isOn);
    }

    bool isOn = true;
};

} // namespace Engine
