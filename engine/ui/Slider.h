#pragma once
// A slider: a value between minValue and maxValue, shown by a fill and a handle, set by
// pressing or dragging along it.
//
// Layout as in common toolkits: the handle's rectangle lies in a container (its parent,
// "Handle Slide Area"); the value moves the handle's anchors along the slider's axis to the
// value's fraction of the container, so the handle's pivot sits at the value. The fill (if
// any) spans its container from the start to the value. A press on the slider away from the
// handle jumps the value to the pointer; a press on the handle keeps the grip where it took
// the handle; dragging follows the pointer along the container (the fill's container without
// a handle), clamped to its ends.
#include "engine/scene/CloneMap.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Slider : public Behaviour<Slider, Selectable> {
public:
    uint32_t Roles() const override { return ComponentRole::kLayout; }
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // Told of every change of the value, with the new value.
    UIEvent<float> onValueChanged;

    float Value() const { return value; }
    // Clamps (and rounds, with wholeNumbers) the value, then tells the listeners if it changed.
    void SetValue(float newValue) { Set(newValue, true); }
    void SetValueWithoutNotify(float newValue) { Set(newValue, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    bool WholeNumbers() const { return wholeNumbers; }
    // Each keeps the value within the new rule, telling the listeners if that changes it.
    void SetMinValue(float newMin);
    void SetMaxValue(float newMax);
    void SetWholeNumbers(bool whole);

    // Moves the fill and the handle to the value.
    void UpdateVisuals();

    void OnEnable() override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& pointer) override;
    void OnDrag(const PointerEventData& pointer) override;
    void RemapReferences(const CloneMap& map) override {
        map.Remap(fillRect);
        map.Remap(handleRect);
    }

private:
    int Axis() const;
    bool Reversed() const;
    float Clamp(float input) const;
    void Set(float input, bool notify);
    // The rectangle dragging runs along: the handle's container, else the fill's.
    RectTransform* ClickRect() const;
    void DragTo(Vector2 screenPoint);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    Vector2 grip; // where the handle was taken, relative to its pivot
};

} // namespace Engine
