/*
 * Shows and hides the bar through its alpha tween, with Update as the timer that hides it. Both
 * ways of hiding go through SetIsShowed.
 */
#include "game/ui/UIHealthBarHUD.h"

#include "engine/core/Time.h"
#include "engine/services/Pool.h"
#include "engine/ui/RectTransform.h"
#include "game/tween/CachedComponent.h"
#include "game/tween/TweenAlpha.h"

namespace game {

TweenAlpha* UIHealthBarHUD::OwnAlpha() { return CachedComponent(*this, tweenAlpha); }

void UIHealthBarHUD::SetIsShowed(bool b) {
    isShowed = b;
    // Showing a bar that is already shown therefore gives it the full showTime again.
    showTimer = 0.0f;
    if (TweenAlpha* fade = OwnAlpha()) fade->SetState(b);
}

void UIHealthBarHUD::SetWidth(float w) {
    width = w;
    if (vk::RectTransform* rect = CachedComponent(*this, rectTransform)) rect->SetWidth(w);
}

void UIHealthBarHUD::Destroy() {
    SetIsShowed(false);
    // The delay leaves time for the fade that SetIsShowed has just started.
    if (vk::PoolManager* pool = vk::PoolManager::Instance()) pool->Return(&gameObject(), kReturnDelay);
}

void UIHealthBarHUD::Update() {
    if (!isShowed) return;
    showTimer += vk::Time::DeltaTime();
    if (showTimer > showTime) SetIsShowed(false);
}

}  // namespace game
