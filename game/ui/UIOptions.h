#pragma once
// The options panel: on its first frame its sound and haptic switches and its quality selector
// take the player's saved choices. Writing them runs the switches' own handlers but sends nothing
// on the bus, so loading the panel never changes a setting.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class UIButtonSwitch;
class UIButtonSelector;

class UIOptions : public vk::Component {
public:
    vk::Ref<UIButtonSwitch> buttonSound;
    vk::Ref<UIButtonSwitch> buttonHaptic;
    vk::Ref<UIButtonSelector> buttonQuality;

    void Start() override;
};

}  // namespace game
