#pragma once
// One tip of a UIPopTip stack (its parent): a label, moved, faded and scaled from step to step of
// the stack's step list by its own alpha, position and scale tweens.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/UIPopTip.h"

namespace vk {
class Text;
}

namespace game {

struct AudioData;
class TweenAlpha;
class TweenPosition;
class TweenScale;

class UIPopTipItem : public vk::Component {
public:
    vk::Ref<vk::Text> text;
    std::shared_ptr<AudioData> audioIn;   // optional, played at the release
    int step = 0;
    bool isActive = false;

    // Each write shows the tip's content again.
    virtual const PopTipValue& Value() const { return value; }
    virtual void SetValue(const PopTipValue& v);
    virtual PopTipType Type() const { return type; }
    virtual void SetType(PopTipType t);

    // "LEVEL n STARTS" for a level tip, the text for a pure-text tip; other types keep the label.
    void UpdateContent();
    // Animates from step `step` to the next one and restarts the stay timer.
    void Step();
    // Fades the tip out and shrinks it to half its size.
    void Out();
    // At step 0, invisible in size.
    void Reset();

    void Awake() override;
    void Update() override;

private:
    const UIPopTip::StepInfo* StepAt(int index) const;
    float TimeStep() const;

    vk::Ref<UIPopTip> popTip;
    vk::Ref<TweenAlpha> tweenAlpha;
    vk::Ref<TweenScale> tweenScale;
    vk::Ref<TweenPosition> tweenPosition;
    float stayTimer = 0.0f;
    PopTipValue value;
    PopTipType type = PopTipType::None;
};

}  // namespace game
