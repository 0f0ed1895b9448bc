/*
 * Keeps a selection in a list of strings and the label that displays it. A press only gives
 * feedback and runs PointerDown; the click is what moves the selection. Clicks and SetValue both
 * go through SetIndex, so index, value and label change together.
 */
#include "game/ui/UIButtonSelector.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/EventBus.h"
#include "engine/ui/Text.h"
#include "game/ui/UIButton.h"

namespace game {

void UIButtonSelector::SetIndex(int i) {
    const int count = int(values.size());
    if (count == 0) {
        vk::log::Error("The selector " + DebugName() + " has no values to choose from");
        return;
    }
    // The remainder keeps the sign of i: with three values, 3 gives 0, while -1 stays -1 and
    // becomes 2 below.
    i %= count;
    if (i < 0) i += count;
    index = i;
    value = values[size_t(index)];
    if (vk::Text* label = textValue.Get()) {
        if (size_t(index) < labels.size()) {
            label->text = labels[size_t(index)];
            return;
        }
        std::string shown = value;
        // The parameter is unsigned because std::toupper is undefined for a negative char.
        std::transform(shown.begin(), shown.end(), shown.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        label->text = shown;
    }
}

void UIButtonSelector::SetValue(const std::string& s) {
    auto it = std::find(values.begin(), values.end(), s);
    if (it != values.end()) SetIndex(int(it - values.begin()));
}

unsigned UIButtonSelector::HandledPointerEvents() const { return vk::kPointerDown | vk::kPointerClick; }

void UIButtonSelector::OnPointerDown(vk::PointerEventData&) {
    PlayPressFeedback(hapticType, audioClick);
    PointerDown.Invoke();
}

void UIButtonSelector::OnPointerClick(vk::PointerEventData&) {
    SetIndex(index + 1);
    if (!eventName.empty()) {
        // Stored before the emit, so a listener that reads the slot finds the new value.
        vk::EventBus::SetData(eventName, value);
        vk::EventBus::Emit(eventName);
    }
}

}  // namespace game
