/*
 * Flips a stored state on pointer down, not on click, and tells the On or Off handlers before the
 * bus. Other pointer events are passed on to their handler lists.
 */
#include "game/ui/UIButtonSwitch.h"

#include "engine/services/EventBus.h"
#include "game/ui/UIButton.h"

namespace game {

void UIButtonSwitch::SetState(bool value) {
    // Stored before the handlers run, so one that calls State sees the new value.
    state = value;
    if (state) On.Invoke();
    // Read again: an On handler may have switched it back.
    if (!state) Off.Invoke();
}

unsigned UIButtonSwitch::HandledPointerEvents() const {
    return vk::kPointerEnter | vk::kPointerExit | vk::kPointerDown | vk::kPointerUp | vk::kPointerClick |
           vk::kPointerMove;
}

void UIButtonSwitch::OnPointerEnter(vk::PointerEventData&) { PointerEnter.Invoke(); }
void UIButtonSwitch::OnPointerExit(vk::PointerEventData&) { PointerExit.Invoke(); }

void UIButtonSwitch::OnPointerDown(vk::PointerEventData&) {
    PlayPressFeedback(hapticType, audioClick);
    PointerDown.Invoke();
    // PointerDown handlers have run by now, so a state they set is the one that gets flipped.
    SetState(!state);
    if (!eventName.empty()) {
        // Reads state after the handlers, so a switch-back is what gets stored; storing before
        // emitting lets listeners find it.
        vk::EventBus::SetData(eventName, state);
        vk::EventBus::Emit(eventName);
    }
}

void UIButtonSwitch::OnPointerUp(vk::PointerEventData&) { PointerUp.Invoke(); }

void UIButtonSwitch::OnPointerClick(vk::PointerEventData& data) {
    PointerClick.Invoke();
    if (!eventName.empty()) vk::EventBus::Emit(eventName);
    if (data.clickCount == 2) PointerClickDouble.Invoke();
}

void UIButtonSwitch::OnMove(vk::PointerEventData&) { PointerMove.Invoke(); }

}  // namespace game
