#pragma once
// A banner that shows one of its authored notifications (icon, text, sound) by type: it pops in,
// widens, shows its text for showTime seconds, then narrows and fades. The sequence waits in game
// time, so it stands still while the game is paused.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace vk {
class Image;
class Text;
}  // namespace vk

namespace game {

struct AudioData;
class TweenAlpha;
class TweenScale;
class TweenSize;

class UINotification : public vk::Component {
public:
    struct NotificationInfo {
        std::string type;
        vk::SpritePtr icon;
        std::string text;
        std::shared_ptr<AudioData> audio;   // optional
    };

    // Seconds of the pop and the widening, before the text shows.
    static constexpr float kPopTime = 0.7f;
    static constexpr float kWidenTime = 0.5f;
    // Seconds from narrowing to fading.
    static constexpr float kNarrowTime = 0.5f;

    float showTime = 3.0f;
    std::vector<NotificationInfo> notificationInfos;
    vk::Ref<vk::Image> icon;
    vk::Ref<vk::Text> text;
    vk::Ref<TweenAlpha> fillHighlight;
    vk::Ref<TweenAlpha> areaText;
    vk::Ref<TweenAlpha> areaIndicator;

    // Shows the banner's object; with an entry of that type, its content and the sequence.
    void Show(const std::string& type);

    void Awake() override;

private:
    vk::Routine ShowSequence();

    vk::Ref<TweenAlpha> tweenAlpha;
    vk::Ref<TweenScale> tweenScale;
    vk::Ref<TweenSize> tweenSize;
    vk::RoutineHandle sequence;
};

}  // namespace game
