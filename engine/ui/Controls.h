#pragma once
// Interface controls: buttons, toggles and sliders.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace vk {

// A control the pointer can press. Its target graphic is tinted by state: normal, highlighted
// (pointer over it), pressed (held down on it) or disabled (not interactable, by its own flag
// or a canvas group above it).
class Selectable : public Component, public PointerHandler {
public:
    struct ColorBlock {
        Color normal{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        float fadeDuration = 0.1f;   // seconds of real time
    };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;   // empty: the graphic on the same object
    ColorBlock colors;

    bool IsInteractable() const;
    State CurrentState() const;

    unsigned HandledPointerEvents() const override { return kPointerEnter | kPointerExit | kPointerDown | kPointerUp; }
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;   // follows changes of interactable and of the canvas groups

protected:
    void ApplyState(bool instant);

private:
    Graphic* Target() const;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    State shown_ = State::Normal;
    bool shownOnce_ = false;
};

class Button : public Selectable {
public:
    // Runs on a click while the button is interactable.
    CallbackList<> onClick;

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick; }
    void OnPointerClick(PointerEventData&) override;
};

// An on/off switch: a click flips it. `graphic` (the check mark) shows while it is on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    CallbackList<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Stores the value; the handlers run only when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick; }
    void OnPointerClick(PointerEventData&) override;
    void OnEnable() override;

private:
    void ShowMark(bool instant);
    bool isOn_ = false;
};

// A bar showing a value between a minimum and a maximum: the fill rectangle spans the
// value's share of its parent from the left, and the handle sits at the value.
class Slider : public Component {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    CallbackList<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    float Value() const { return value_; }
    // 0 at the minimum, 1 at the maximum (0 when the two are equal).
    float NormalizedValue() const;
    // Each keeps the value inside the range; the handlers run when the value changes.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace vk
