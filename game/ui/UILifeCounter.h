#pragma once
// A count of lives: the icon pulses when the count goes down.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class Text;
}

namespace game {

class TweenScale;

class UILifeCounter : public vk::Component {
public:
    vk::Ref<vk::Text> text;
    vk::Ref<TweenScale> icon;

    int Count() const { return count; }
    void SetCount(int v);

private:
    int count = 0;
};

}  // namespace game
