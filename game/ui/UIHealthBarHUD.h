#pragma once
// A health bar that follows a scene object (with a UISceneAnchor beside it): it fades in when
// shown and fades out by itself showTime seconds of game time after it was last shown.
#include "engine/core/Object.h"
#include "game/ui/UIHealthBar.h"

namespace vk {
class RectTransform;
}

namespace game {

class UIHealthBarHUD : public UIHealthBar {
public:
    // Seconds from being hidden to going back to the pool.
    static constexpr float kReturnDelay = 0.5f;

    float showTime = 2.0f;

    bool IsShowed() const { return isShowed; }
    // Starts the fade toward b (the bar's own alpha tween) and restarts the show timer.
    void SetIsShowed(bool b);
    float Width() const { return width; }
    // The rectangle's width; its height stays.
    void SetWidth(float w);
    // Hides the bar and returns it to the pool once faded.
    void Destroy();

    void Update() override;

private:
    TweenAlpha* OwnAlpha();

    vk::Ref<TweenAlpha> tweenAlpha;
    vk::Ref<vk::RectTransform> rectTransform;
    float showTimer = 0.0f;
    bool isShowed = false;
    float width = 300.0f;
};

}  // namespace game
