#pragma once
// The look of an on/off switch: an indicator that slides between its two ends and the two labels
// "on" and "off", each lit while its side is chosen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class TweenPosition;
class TweenColor;

class UISwitch : public vk::Component {
public:
    vk::Ref<TweenPosition> indicator;
    vk::Ref<TweenColor> textOn;
    vk::Ref<TweenColor> textOff;

    bool State() const { return state; }
    void SetState(bool value);

private:
    bool state = false;
};

}  // namespace game
