#pragma once
// An on/off button: each press flips its state and runs On or Off. With an event name, the press
// stores the new state (bool) in the bus slot of that name and emits it, and the click that
// follows emits it once more with the same data.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerEvents.h"

namespace game {

struct AudioData;

class UIButtonSwitch : public vk::Component, public vk::PointerHandler {
public:
    vk::CallbackList<> PointerEnter;
    vk::CallbackList<> PointerExit;
    vk::CallbackList<> PointerDown;
    vk::CallbackList<> PointerUp;
    vk::CallbackList<> PointerClick;
    vk::CallbackList<> PointerClickDouble;
    vk::CallbackList<> PointerMove;
    vk::CallbackList<> On;
    vk::CallbackList<> Off;
    std::string eventName;
    std::shared_ptr<AudioData> audioClick;
    vk::HapticPattern hapticType = vk::HapticPattern::None;
    int altKey = 0;

    bool State() const { return state; }
    // Stores the value and runs On (true) or Off (false), also when it did not change. Sends
    // nothing on the bus.
    void SetState(bool value);

    unsigned HandledPointerEvents() const override;
    void OnPointerEnter(vk::PointerEventData& data) override;
    void OnPointerExit(vk::PointerEventData& data) override;
    void OnPointerDown(vk::PointerEventData& data) override;
    void OnPointerUp(vk::PointerEventData& data) override;
    void OnPointerClick(vk::PointerEventData& data) override;
    void OnPointerMove(vk::PointerEventData& data) override { OnMove(data); }
    virtual void OnMove(vk::PointerEventData& data);

private:
    bool state = false;
};

}  // namespace game
