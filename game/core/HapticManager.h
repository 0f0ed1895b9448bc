#pragma once
// Plays haptic patterns while the player's haptic switch is on. Made on first use from the
// template "SYS Haptic Manager" and kept for the whole process; the component's enabled flag is
// the switch.
#include "engine/core/Component.h"
#include "engine/services/Haptics.h"

namespace game {

class HapticManager : public vk::Component {
public:
    static constexpr const char* kTemplateName = "SYS Haptic Manager";

    static HapticManager& Instance();

    // Plays the pattern when enabled; otherwise does nothing.
    void Trigger(vk::HapticPattern type);

    static void BuildTemplate(vk::GameObject& root);

private:
    static inline vk::Ref<HapticManager> instance;
};

}  // namespace game
