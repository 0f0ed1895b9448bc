/*
 * Stores the state and passes it to three optional tweens; the off label gets the opposite value.
 */
#include "game/ui/UISwitch.h"

#include "game/tween/TweenColor.h"
#include "game/tween/TweenPosition.h"

namespace game {

void UISwitch::SetState(bool value) {
    state = value;
    if (TweenPosition* t = indicator.Get()) t->SetState(value);
    if (TweenColor* t = textOn.Get()) t->SetState(value);
    if (TweenColor* t = textOff.Get()) t->SetState(!value);
}

}  // namespace game
