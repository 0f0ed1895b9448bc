/*
 * Drives the look and the values of the controls from pointer events and setters. Selectable turns
 * its pointer flags and interactability into a state and fades the target graphic when that state
 * changes; Button and Toggle add clicks on top. Slider funnels its setters through Set, which
 * clamps, redraws and then notifies.
 */
#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace vk {

bool Selectable::IsInteractable() const { return interactable && ui::GroupStateOf(gameObject()).interactable; }

Selectable::State Selectable::CurrentState() const {
    // The order is the priority: disabled hides a press, and a press shows only while the pointer
    // is still inside. Dragging off a held button shows Normal, and coming back shows Pressed
    // again.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::Target() const {
    if (targetGraphic) return targetGraphic.Get();
    return GetComponent<Graphic>();
}

void Selectable::ApplyState(bool instant) {
    State s = CurrentState();
    // Update calls this every frame, so an unchanged state must return here or the fade would be
    // started over each time.
    if (shownOnce_ && s == shown_ && !instant) return;
    shown_ = s;
    shownOnce_ = true;
    Graphic* g = Target();
    if (!g) return;
    const Color& c = s == State::Disabled ? colors.disabled
                     : s == State::Pressed ? colors.pressed
                     : s == State::Highlighted ? colors.highlighted
                                               : colors.normal;
    g->CrossFadeTint(c, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
    // A press that begins while the control is not interactable is not recorded, so enabling it in
    // mid-hold does not show Pressed.
    if (IsInteractable()) pointerDown_ = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyState(false);
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // A disabled component is sent no exit or up event, so the flags are cleared here; otherwise
    // it would come back highlighted or pressed.
    pointerInside_ = pointerDown_ = false;
    shownOnce_ = false;
    if (Graphic* g = Target()) g->CrossFadeTint(colors.normal, 0.0f);
}

void Selectable::Update() { ApplyState(false); }

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    // The new value is stored before the handlers run, so a handler that sets the same value again
    // returns here instead of recursing.
    if (on == isOn_) return;
    isOn_ = on;
    ShowMark(false);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowMark(true);
}

void Toggle::ShowMark(bool instant) {
    if (!graphic) return;
    // The mark is hidden by fading its alpha to 0; the object itself stays active.
    graphic->CrossFadeTint(Color(1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f), instant ? 0.0f : colors.fadeDuration);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowMark(true);
}

// A reversed range works too: minimum 10, maximum 0 and value 3 give -7 / -10 = 0.7.
float Slider::NormalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::SetMinValue(float v) {
    min_ = v;
    // Setting the value again clamps it to the new range: raising the minimum to 0.5 moves a value
    // of 0.2 to 0.5 and runs the handlers.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // std::clamp needs its bounds in order, and the minimum may be set above the maximum.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float clamped = std::clamp(v, lo, hi);
    bool changed = clamped != value_;
    value_ = clamped;
    // Redrawn even when the value stays, since the range may have moved: value 1 with the maximum
    // raised from 1 to 2 shrinks the fill from 1 to 0.5.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = n;
    }
    // Equal anchors pin the handle to one point of its parent's width instead of stretching it.
    if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = n;
}

void Slider::OnEnable() { UpdateVisuals(); }

}  // namespace vk
