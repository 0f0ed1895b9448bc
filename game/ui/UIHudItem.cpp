/*
 * Plays the steps as a chain of moves, each loading the same tweens with a start and an end and
 * replaying them. In starts the sound and the routine, and the routine ends by destroying the
 * object, so an item plays once.
 */
#include "game/ui/UIHudItem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioData.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenScale.h"

namespace game {

void UIHudItem::SetPoint(int v) {
    point = v;
    if (vk::Text* label = text.Get()) label->text = "+ " + std::to_string(v);
}

void UIHudItem::In() {
    if (audio) audio->Play();
    StartRoutine(Animate());
}

vk::Routine UIHudItem::Animate() {
    // Its own tweens, or a child's: the position tween usually sits on a child so that the offsets
    // move the pop away from the point the area placed it at.
    TweenAlpha* alpha = GetComponentInChildren<TweenAlpha>(true);
    // Looked up once for the whole routine; a tween that is missing leaves its part of the steps
    // unplayed.
    TweenScale* scale = GetComponentInChildren<TweenScale>(true);
    TweenPosition* position = GetComponentInChildren<TweenPosition>(true);
    // Three steps make two moves, and the time and ease of the last step are not used. Adding to i
    // instead of subtracting from the unsigned size keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < stepInfos.size(); ++i) {
        // Copies, since the list could change while the routine waits.
        const StepInfo from = stepInfos[i];
        const StepInfo to = stepInfos[i + 1];
        if (alpha) {
            alpha->valueOut = from.alpha;
            alpha->valueIn = to.alpha;
            alpha->timeIn = from.time;
            alpha->easeIn = from.ease;
            alpha->ForceIn();
        }
        if (position) {
            position->valueOut = glm::vec3(from.offset, 0.0f);
            position->valueIn = glm::vec3(to.offset, 0.0f);
            position->timeIn = from.time;
            position->easeIn = from.ease;
            position->ForceIn();
        }
        if (scale) {
            scale->valueOut = glm::vec3(from.scale);
            scale->valueIn = glm::vec3(to.scale);
            scale->timeIn = from.time;
            scale->easeIn = from.ease;
            scale->ForceIn();
        }
        co_await vk::WaitForSecondsRealtime(from.time);
    }
    vk::Destroy(&gameObject());
}

}  // namespace game
