/*
 * Replays the icon's pulse when the new count is below the stored one, then stores and prints it.
 */
#include "game/ui/UILifeCounter.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/tween/TweenScale.h"

namespace game {

void UILifeCounter::SetCount(int v) {
    if (v < count)
        if (TweenScale* pulse = icon.Get()) pulse->ForceIn();
    count = v;
    if (vk::Text* label = text.Get()) label->text = std::to_string(v);
}

}  // namespace game
