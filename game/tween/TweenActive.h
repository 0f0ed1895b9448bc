#pragma once
// A timer for the object's active flag: In() activates the object timeIn seconds later, Out()
// deactivates it timeOut seconds later. The timer runs apart from the object, so it also brings
// an inactive object back.
#include "engine/services/Tween.h"
#include "game/tween/Tweenable.h"

namespace game {

class TweenActive : public Tweenable {
public:
    float timeIn = 1.0f;
    float timeOut = 1.0f;
    bool ignoreTimeScale = true;
    TweenEvent onInComplete;
    TweenEvent onOutComplete;

    bool State() const override { return state; }
    void SetState(bool s) override;
    void In() override;
    void Out() override;
    // Deactivates the object, then In(): when already in, the object stays inactive.
    void ForceIn() override;
    // Activates the object, then Out().
    void ForceOut() override;
    // Sets the object's active flag only; the state is left alone.
    void ForceSetState(bool s);
    void SetValue(float v) { curValue = v; }
    void Switch();

    void Start() override;

private:
    void OnInComplete();
    void OnOutComplete();

    bool state = false;
    vk::Tween tween;
    float curValue = 0.0f;
};

}  // namespace game
