#pragma once
// A button that steps through a list of values on each click, shows the selected one (its label,
// or the value in upper case when it has none), and with an event name stores the value (string)
// in that bus slot and emits it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerEvents.h"

namespace vk {
class Text;
}

namespace game {

struct AudioData;

class UIButtonSelector : public vk::Component, public vk::PointerHandler {
public:
    vk::Ref<vk::Text> textValue;
    vk::CallbackList<> PointerDown;
    std::string eventName;
    // At least one entry.
    std::vector<std::string> values;
    // What the player sees for each value, in the game's language; a value past the end of the
    // list shows itself in upper case.
    std::vector<std::string> labels;
    std::shared_ptr<AudioData> audioClick;
    vk::HapticPattern hapticType = vk::HapticPattern::None;

    int Index() const { return index; }
    // Wraps i into the list (so -1 is the last entry), selects that entry and shows it.
    void SetIndex(int i);
    const std::string& Value() const { return value; }
    // Selects the first entry equal to s; nothing changes when there is none.
    void SetValue(const std::string& s);

    unsigned HandledPointerEvents() const override;
    void OnPointerDown(vk::PointerEventData& data) override;
    void OnPointerClick(vk::PointerEventData& data) override;

private:
    int index = 0;
    std::string value;
};

}  // namespace game
