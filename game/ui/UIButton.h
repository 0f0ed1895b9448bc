#pragma once
// A button of the interface: pointer events run its handler lists; the press plays a haptic
// pattern and a click sound, and a click emits the button's name on the named-event bus.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerEvents.h"

namespace game {

struct AudioData;

class UIButton : public vk::Component, public vk::PointerHandler {
public:
    vk::CallbackList<> PointerEnter;
    vk::CallbackList<> PointerExit;
    vk::CallbackList<> PointerDown;
    vk::CallbackList<> PointerUp;
    vk::CallbackList<> PointerClick;
    vk::CallbackList<> PointerClickDouble;
    vk::CallbackList<> PointerMove;
    // Bus name emitted on a click; empty sends nothing.
    std::string eventName;
    std::shared_ptr<AudioData> audioClick;
    vk::HapticPattern hapticType = vk::HapticPattern::None;
    // A keyboard key for the button; nothing reads it yet.
    int altKey = 0;

    unsigned HandledPointerEvents() const override;
    void OnPointerEnter(vk::PointerEventData& data) override;
    void OnPointerExit(vk::PointerEventData& data) override;
    void OnPointerDown(vk::PointerEventData& data) override;
    void OnPointerUp(vk::PointerEventData& data) override;
    void OnPointerClick(vk::PointerEventData& data) override;
    void OnPointerMove(vk::PointerEventData& data) override { OnMove(data); }
    virtual void OnMove(vk::PointerEventData& data);
};

// Plays a widget's press feedback: the haptic pattern, then the sound when there is one.
void PlayPressFeedback(vk::HapticPattern haptic, const std::shared_ptr<AudioData>& audio);

}  // namespace game
