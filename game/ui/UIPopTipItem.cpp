/*
 * Shows one tip and animates it between the steps defined by its stack, the UIPopTip on its
 * parent. The stack calls SetValue, SetType and Reset when it takes the item, then Step at each
 * release. Update times the stay at the current step and, when it runs out, plays Out and hands
 * the item back through Retire.
 */
#include "game/ui/UIPopTipItem.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenScale.h"

namespace game {

void UIPopTipItem::Awake() {
    if (vk::Transform* parent = transform().Parent()) popTip = parent->gameObject().GetComponent<UIPopTip>();
    tweenAlpha = GetComponent<TweenAlpha>();
    tweenScale = GetComponent<TweenScale>();
    tweenPosition = GetComponent<TweenPosition>();
}

void UIPopTipItem::SetValue(const PopTipValue& v) {
    value = v;
    UpdateContent();
}

void UIPopTipItem::SetType(PopTipType t) {
    type = t;
    // The text is built again here because it depends on both value and type: after SetValue
    // alone, a reused item still has its old type.
    UpdateContent();
}

void UIPopTipItem::UpdateContent() {
    vk::Text* label = text.Get();
    if (!label) return;
    // Level 3 gives "LEVEL 3 STARTS"; type None leaves the label's text alone.
    if (type == PopTipType::Level) label->text = "LEVEL " + std::to_string(value.level) + " STARTS";
    else if (type == PopTipType::PureText) label->text = value.text;
}

const UIPopTip::StepInfo* UIPopTipItem::StepAt(int index) const {
    const UIPopTip* stack = popTip.Get();
    // A missing stack and an index outside the list both give null, so callers need to test only
    // the entry.
    if (!stack || index < 0 || index >= int(stack->stepInfos.size())) return nullptr;
    return &stack->stepInfos[size_t(index)];
}

float UIPopTipItem::TimeStep() const { return popTip ? popTip->timeStep : 0.0f; }

void UIPopTipItem::Reset() {
    // A tip made before it was put under its stack finds the stack here.
    if (!popTip)
        if (vk::Transform* parent = transform().Parent()) popTip = parent->gameObject().GetComponent<UIPopTip>();
    if (const UIPopTip::StepInfo* first = StepAt(0)) {
        if (TweenAlpha* alpha = tweenAlpha.Get()) {
            alpha->valueOut = first->alpha;
            alpha->ForceSetState(false);
        }
        if (TweenPosition* position = tweenPosition.Get()) {
            position->valueOut = glm::vec3(first->offset, 0.0f);
            position->ForceSetState(false);
        }
    }
    if (TweenScale* scale = tweenScale.Get()) {
        // The scale starts from zero instead of the first entry's scale; a Step that has a next
        // entry overwrites this start value.
        scale->valueOut = glm::vec3(0.0f);
        scale->ForceSetState(false);
    }
    step = 0;
}

void UIPopTipItem::Step() {
    const UIPopTip::StepInfo* from = StepAt(step);
    const UIPopTip::StepInfo* to = StepAt(step + 1);
    // Past the last step there is nowhere to go.
    if (!from || !to) return;
    const float seconds = TimeStep();
    if (TweenAlpha* alpha = tweenAlpha.Get()) {
        alpha->valueOut = from->alpha;
        alpha->valueIn = to->alpha;
        alpha->timeIn = seconds;
        alpha->ForceIn();
    }
    if (TweenPosition* position = tweenPosition.Get()) {
        position->valueOut = glm::vec3(from->offset, 0.0f);
        position->valueIn = glm::vec3(to->offset, 0.0f);
        position->timeIn = seconds;
        position->ForceIn();
    }
    if (TweenScale* scale = tweenScale.Get()) {
        scale->valueOut = glm::vec3(from->scale);
        scale->valueIn = glm::vec3(to->scale);
        scale->timeIn = seconds;
        scale->ForceIn();
    }
    // The stay is counted from the start of the move: with a timeStep of 0.3 and a stayTime of 2,
    // the tip rests for about 1.7 s.
    stayTimer = 0.0f;
    step += 1;
}

void UIPopTipItem::Out() {
    const float seconds = TimeStep();
    // The tip fades without changing position and shrinks to half its step's scale, such as from
    // 0.8 to 0.4.
    if (const UIPopTip::StepInfo* at = StepAt(step)) {
        if (TweenAlpha* alpha = tweenAlpha.Get()) {
            alpha->valueIn = at->alpha;
            alpha->valueOut = 0.0f;
            alpha->timeOut = seconds;
            alpha->ForceOut();
        }
        if (TweenScale* scale = tweenScale.Get()) {
            scale->valueIn = glm::vec3(at->scale);
            scale->valueOut = glm::vec3(at->scale * 0.5f);
            scale->timeOut = seconds;
            scale->ForceOut();
        }
    }
    const int count = popTip ? int(popTip->stepInfos.size()) : 0;
    // Four entries give 2, fewer than two give 0; Reset sets the step back to 0 before reuse.
    step = std::max(0, count - 2);
}

void UIPopTipItem::Update() {
    if (!isActive) return;
    stayTimer += vk::Time::DeltaTime();
    const UIPopTip::StepInfo* at = StepAt(step);
    // Without an entry for the current step there is no time limit.
    if (!at || stayTimer <= at->stayTime) return;
    Out();
    isActive = false;
    // This tip leaves the visible ones, wherever it stands among them: with stay times that
    // shrink along the steps a newer tip can time out first.
    if (UIPopTip* stack = popTip.Get()) stack->Retire(*this);
}

}  // namespace game
