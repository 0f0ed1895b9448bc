/*
 * Fills a banner from the entry matching a requested type and drives its tweens through a timed
 * sequence. Awake collects the tweens on the banner's own object, while the highlight, text and
 * indicator tweens are wired from outside. Show restarts the sequence through one stored handle,
 * so requests replace each other instead of queueing.
 */
#include "game/ui/UINotification.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioData.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenSize.h"

namespace game {
namespace {

template <class T>
void ForceIn(const vk::Ref<T>& t) {
    if (T* p = t.Get()) p->ForceIn();
}
template <class T>
void ForceOut(const vk::Ref<T>& t) {
    if (T* p = t.Get()) p->ForceOut();
}

}  // namespace

void UINotification::Awake() {
    tweenAlpha = GetComponent<TweenAlpha>();
    tweenScale = GetComponent<TweenScale>();
    tweenSize = GetComponent<TweenSize>();
}

void UINotification::Show(const std::string& type) {
    gameObject().SetActive(true);
    const NotificationInfo* info = nullptr;
    for (const NotificationInfo& n : notificationInfos)
        if (n.type == type) {
            info = &n;
            break;
        }
    // An unknown type leaves the previous content and any running sequence as they were.
    if (!info) return;
    if (vk::Image* image = icon.Get()) image->sprite = info->icon;
    if (vk::Text* label = text.Get()) label->text = info->text;
    if (info->audio) info->audio->Play();
    // A run left going would close the new one early: with the default showTime it narrows 4.2 s
    // after its own start (0.7 + 0.5 + 3.0).
    StopRoutine(sequence);
    sequence = StartRoutine(ShowSequence());
}

vk::Routine UINotification::ShowSequence() {
    ForceIn(tweenAlpha);
    ForceIn(tweenScale);
    ForceIn(fillHighlight);
    co_await vk::WaitForSeconds(kPopTime);
    ForceIn(tweenSize);
    co_await vk::WaitForSeconds(kWidenTime);
    ForceIn(areaText);
    ForceIn(areaIndicator);
    co_await vk::WaitForSeconds(showTime);
    ForceOut(tweenSize);
    ForceOut(areaText);
    co_await vk::WaitForSeconds(kNarrowTime);
    ForceOut(tweenAlpha);
    ForceOut(tweenScale);
}

}  // namespace game
