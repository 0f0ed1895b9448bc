/*
 * Compares each new count with the stored one to choose which of the label's scale tweens to
 * replay, then stores it and rewrites the text.
 */
#include "game/ui/UICounter.h"

#include "engine/ui/Text.h"
#include "game/audio/AudioData.h"
#include "game/core/TextUtils.h"
#include "game/tween/TweenScale.h"

namespace game {

void UICounter::FindTweens() {
    // Without a label the flag stays false, so the next SetCount searches again.
    if (tweensFound) return;
    vk::Text* label = text.Get();
    if (!label) return;
    const std::vector<TweenScale*> scales = label->gameObject().GetComponents<TweenScale>();
    if (scales.size() > 0) tweenScale_up = scales[0];
    if (scales.size() > 1) tweenScale_Down = scales[1];
    tweensFound = true;
}

void UICounter::SetCount(int v) {
    FindTweens();
    if (v > count) {
        if (TweenScale* up = tweenScale_up.Get()) up->ForceIn();
        if (audioAdd) audioAdd->Play();
    } else if (v < count) {
        if (TweenScale* down = tweenScale_Down.Get()) down->ForceIn();
    }
    // Stored only after the comparisons above, which need the old count.
    count = v;
    if (vk::Text* label = text.Get()) label->text = TextUtils::Comma(v);
}

}  // namespace game
