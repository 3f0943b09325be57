/*
 * Keeps a value in its range, shows it through the anchors of the fill and handle, and turns
 * pointer positions back into values. Changes to the value go through Set, which clamps, stores,
 * updates the visuals and then notifies; a drag gets there by way of DragTo and
 * SetNormalizedValue. OnPointerDown sets the grip that DragTo subtracts, so a press has to come
 * before its drags.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float On(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Null for an unset handle, a missing parent or a parent without a RectTransform; callers then
// treat the part as absent.
RectTransform* ContainerOf(const Handle<RectTransform>& rect) {
    if (!rect) return nullptr;
    const Transform* parent = rect->transform->Parent();
    return parent ? parent->gameObject->GetComponent<RectTransform>() : nullptr;
}

} // namespace

int Slider::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::Clamp(float input) const {
    const float clamped = Mathf::Clamp(input, minValue, maxValue);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::Set(float input, bool notify) {
    const float newValue = Clamp(input);
    // An unchanged value neither notifies nor moves the visuals, so callers that alter the range
    // update the visuals themselves.
    if (newValue == value) return;
    value = newValue;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    // With equal ends there is no range to divide by, so the fraction is 0.
    return Mathf::Approximately(minValue, maxValue) ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Mathf::Lerp(minValue, maxValue, fraction));
}

void Slider::SetMinValue(float newMin) {
    minValue = newMin;
    // Raising the minimum from 0 to 4 with value 5 and maximum 10 keeps the value but moves its
    // fraction from 0.5 to about 0.17, hence the separate update.
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float newMax) {
    maxValue = newMax;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float fraction = NormalizedValue();
    if (fillRect && ContainerOf(fillRect)) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        // A fraction of 0.3 spans the anchors 0 to 0.3, or 0.7 to 1 when reversed.
        if (Reversed())
            Along(min, axis) = 1 - fraction;
        else
            Along(max, axis) = fraction;
        fillRect->anchorMin = min;
        fillRect->anchorMax = max;
        fillRect->Refresh();
    }
    if (handleRect && ContainerOf(handleRect)) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        // Both anchors meet at one point along the axis, so the value moves the handle without
        // stretching it.
        Along(min, axis) = Along(max, axis) = Reversed() ? 1 - fraction : fraction;
        handleRect->anchorMin = min;
        handleRect->anchorMax = max;
        handleRect->Refresh();
    }
}

void Slider::OnEnable() {
    Set(value, false);
    UpdateVisuals();
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* container = ContainerOf(handleRect)) return container;
    return ContainerOf(fillRect);
}

void Slider::OnPointerDown(const PointerEventData& pointer) {
    if (!Works()) return;
    // Clears the grip of the previous press; otherwise a press beside the handle would land off by
    // that amount.
    grip = {};
    if (ContainerOf(handleRect) && handleRect->ContainsScreenPoint(pointer.pressPosition)) {
        handleRect->ScreenPointToLocal(pointer.pressPosition, grip);
        return;
    }
    DragTo(pointer.position);
}

void Slider::OnDrag(const PointerEventData& pointer) {
    if (Works()) DragTo(pointer.position);
}

void Slider::DragTo(Vector2 screenPoint) {
    const RectTransform* clickRect = ClickRect();
    if (clickRect == nullptr) return;
    const Rect rect = clickRect->GetRect();
    const int axis = Axis();
    const float length = On(rect.Size(), axis);
    Vector2 local;
    // An empty container would divide by zero below.
    if (length <= 0 || !clickRect->ScreenPointToLocal(screenPoint, local)) return;
    // Subtracting the rectangle's corner measures from its start instead of its pivot. With corner
    // x -100, length 200, local x 30 and grip 10 the fraction is (30 + 100 - 10) / 200 = 0.6, or
    // 0.4 when reversed.
    const float fraction = Mathf::Clamp01((On(local - rect.Position() - grip, axis)) / length);
    SetNormalizedValue(Reversed() ? 1 - fraction : fraction);
}

} // namespace Engine
