#pragma once
// The touch ripple: a circle that fades and grows where the pointer went down on its area.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/Haptics.h"
#include "engine/ui/PointerEvents.h"

namespace vk {
class RectTransform;
}

namespace game {

class TweenAlpha;
class TweenScale;

class UIClickCircle : public vk::Component {
public:
    vk::Ref<TweenAlpha> tweenAlpha;
    vk::Ref<TweenScale> tweenScale;

    // Plays the ripple from its start.
    void Show();
};

// The area that takes the presses; its ripple is placed at the press and shown.
class UIClickCircleArea : public vk::Component, public vk::PointerHandler {
public:
    vk::Ref<UIClickCircle> clickCircle;
    vk::HapticPattern hapticType = vk::HapticPattern::None;

    void Start() override;

    unsigned HandledPointerEvents() const override { return vk::kPointerDown; }
    void OnPointerDown(vk::PointerEventData& data) override;

private:
    vk::Ref<vk::RectTransform> rectTransform;
};

}  // namespace game
