/*
 * Turns pointer events into handler lists, with haptic and sound feedback on the press and a bus
 * event on the click. The feedback helper is a free function, so other widgets share it.
 */
#include "game/ui/UIButton.h"

#include "engine/services/EventBus.h"
#include "game/audio/AudioData.h"
#include "game/core/HapticManager.h"

namespace game {

void PlayPressFeedback(vk::HapticPattern haptic, const std::shared_ptr<AudioData>& audio) {
    HapticManager::Instance().Trigger(haptic);
    if (audio) audio->Play();
}

unsigned UIButton::HandledPointerEvents() const {
    return vk::kPointerEnter | vk::kPointerExit | vk::kPointerDown | vk::kPointerUp | vk::kPointerClick |
           vk::kPointerMove;
}

void UIButton::OnPointerEnter(vk::PointerEventData&) { PointerEnter.Invoke(); }
void UIButton::OnPointerExit(vk::PointerEventData&) { PointerExit.Invoke(); }

void UIButton::OnPointerDown(vk::PointerEventData&) {
    // Feedback comes before the handlers, so it does not wait for their work.
    PlayPressFeedback(hapticType, audioClick);
    PointerDown.Invoke();
}

void UIButton::OnPointerUp(vk::PointerEventData&) { PointerUp.Invoke(); }

void UIButton::OnPointerClick(vk::PointerEventData& data) {
    PointerClick.Invoke();
    if (!eventName.empty()) vk::EventBus::Emit(eventName);
    // Exactly two: a double click has already run PointerClick for this event, and a count of 3
    // runs only the single-click list.
    if (data.clickCount == 2) PointerClickDouble.Invoke();
}

void UIButton::OnMove(vk::PointerEventData&) { PointerMove.Invoke(); }

}  // namespace game
