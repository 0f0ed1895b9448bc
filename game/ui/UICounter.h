#pragma once
// A number label grouped by thousands that pulses when the number changes: the first scale tween
// on the label's object when it grows (with a sound), the second when it shrinks.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class Image;
class Text;
}  // namespace vk

namespace game {

struct AudioData;
class TweenScale;

class UICounter : public vk::Component {
public:
    vk::Ref<vk::Image> icon;
    vk::Ref<vk::Text> text;
    std::shared_ptr<AudioData> audioAdd;   // optional

    int Count() const { return count; }
    void SetCount(int v);

private:
    void FindTweens();

    vk::Ref<TweenScale> tweenScale_up;
    vk::Ref<TweenScale> tweenScale_Down;
    bool tweensFound = false;
    int count = 0;
};

}  // namespace game
