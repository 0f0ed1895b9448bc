#pragma once
// The machinery that the value tween components share: the authored settings (TweenSettings,
// public on every kind), the state change, the completion handling, the in and out operations and
// the start state. A kind supplies how its value reaches its target (Apply), the rules where the
// kinds differ (TweenRules), its default values, and makes public (with using-declarations) the
// operations that it offers. Each kind's header names the settings that it is not authored with;
// those stay at their defaults.
//
// The tween runs in the tween system, bound to the component: it keeps running while the object
// is inactive and dies without another write when the component or its object is destroyed.
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/services/Ease.h"
#include "engine/services/Tween.h"
#include "game/tween/CachedComponent.h"
#include "game/tween/Tweenable.h"

namespace game {

// Where the kinds differ in the state change and the completions.
struct TweenRules {
    enum class Activation { InOnly, Both };

    // Writing the state the component already has does nothing. Without it the direction starts
    // again from the current value and its completion runs again at the end.
    bool skipTest = true;
    // With activeWhenIn: whether a change toward out also activates the object.
    Activation activation = Activation::Both;
    // Activate after the running tween is killed and the new state stored, instead of before.
    bool activateAfterStateWrite = false;
    // On an object that is not active in the hierarchy the value jumps to its end: no tween, no event.
    bool hierarchySnap = false;
    // A state written before the first frame cancels the start state (bool start states only).
    bool startLatch = false;
    // The completion handlers write the state (true at the end of in, false at the end of out).
    bool completionWritesState = true;
    // With triggerOutWhenInComplete: Out() runs before onInComplete is raised, not after it.
    bool triggerBeforeInEvent = false;
    // At the end of out: destroy and deactivate first, then raise onOutComplete.
    bool outActionsFirst = false;
};

// The authored values of a value tween: its two end values, and per direction the time, ease,
// delay and completion event, with what happens to the object around the change.
template <class T, class StartT>
struct TweenSettings {
    T valueIn{};
    T valueOut{};
    float timeIn = 0.0f;
    float timeOut = 0.0f;
    vk::Ease easeIn = vk::Ease::OutCubic;
    vk::Ease easeOut = vk::Ease::OutCubic;
    float delayIn = 0.0f;
    float delayOut = 0.0f;
    StartT startState{};
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool triggerOutWhenInComplete = false;
    bool ignoreTimeScale = true;
    // The value combined with the target's origin: added with relative, else multiplied with
    // multiplier, for the kinds that keep an origin.
    bool relative = false;
    bool multiplier = false;
    TweenEvent onInComplete;
    TweenEvent onOutComplete;
    // When set, they give the direction's time instead of timeIn and timeOut.
    ExternalTimeDelegate externalTimeIn;
    ExternalTimeDelegate externalTimeOut;
};

// T: the tweened value (float or a glm vector). StartT: bool (true = in) or
// Tweenable::StartStateType. Base: Tweenable, or a plain component for a kind that is not one.
template <class T, class StartT = Tweenable::StartStateType, class Base = Tweenable>
class TweenBase : public Base, public TweenSettings<T, StartT> {
    using Settings = TweenSettings<T, StartT>;

public:
    using ExternalTimeDelegate = game::ExternalTimeDelegate;

    // The settings, public on every kind, named once here so that this template's own code reads
    // them plainly.
    using Settings::valueIn, Settings::valueOut, Settings::timeIn, Settings::timeOut, Settings::easeIn,
        Settings::easeOut, Settings::delayIn, Settings::delayOut, Settings::startState, Settings::activeWhenIn,
        Settings::disactiveWhenOut, Settings::destroyWhenOut, Settings::triggerOutWhenInComplete,
        Settings::ignoreTimeScale, Settings::relative, Settings::multiplier, Settings::onInComplete,
        Settings::onOutComplete, Settings::externalTimeIn, Settings::externalTimeOut;

    bool State() const { return state; }
    void SetState(bool s);
    void In() {
        if (state) return;
        SetValue(valueOut);
        SetState(true);
    }
    void Out() {
        if (!state) return;
        SetValue(valueIn);
        SetState(false);
    }
    void ForceIn() {
        state = false;
        SetValue(valueOut);
        In();
    }
    void ForceOut() {
        state = true;
        SetValue(valueIn);
        Out();
    }
    // Jumps to the end value of s at once. A running tween is not killed: it carries the value on
    // to its own end and still completes.
    void ForceSetState(bool s) {
        state = s;
        SetValue(s ? valueIn : valueOut);
    }

    void Start() override;

protected:
    explicit TweenBase(TweenRules rules) : rules_(rules) {}

    // Writes v to the target; without a target, nothing.
    virtual void Apply(const T& v) = 0;
    // At a state change toward s: activate the object when activeWhenIn asks for it.
    virtual void ActivateForChange(bool s) {
        if (activeWhenIn && (s || rules_.activation == TweenRules::Activation::Both)) this->gameObject().SetActive(true);
    }
    // At the end of out: destroy (at the end of the frame) and deactivate the object as asked.
    virtual void OutActions() {
        if (destroyWhenOut) vk::Destroy(&this->gameObject());
        if (disactiveWhenOut) this->gameObject().SetActive(false);
    }

    // Operations some kinds offer.
    void SetValue(const T& v) {
        curValue = v;
        Apply(v);
    }
    void Switch() {
        if (state) Out();
        else In();
    }
    void SetValueIn() { SetValue(valueIn); }
    void SetValueOut() { SetValue(valueOut); }
    float TimeIn() const { return timeIn; }
    void SetTimeIn(float seconds) { timeIn = seconds; }
    float TimeOut() const { return timeOut; }
    void SetTimeOut(float seconds) { timeOut = seconds; }

    // The target's origin combined with a tweened value: plus with relative, else times with
    // multiplier, else the value alone.
    T Mapped(const T& origin, const T& v) const {
        if (relative) return origin + v;
        if (multiplier) return origin * v;
        return v;
    }
    bool UsesOrigin() const { return relative || multiplier; }

    bool state = false;
    vk::Tween tween;
    T curValue{};
    bool ignoreStartState = false;

private:
    void OnInComplete();
    void OnOutComplete();

    TweenRules rules_;
};

template <class T, class StartT, class Base>
void TweenBase<T, StartT, Base>::SetState(bool s) {
    if (rules_.startLatch) ignoreStartState = true;
    if (rules_.skipTest && s == state) return;
    if (!rules_.activateAfterStateWrite) ActivateForChange(s);
    // An abandoned direction raises no event and applies none of its completion actions.
    tween.Kill();
    state = s;
    if (rules_.activateAfterStateWrite) ActivateForChange(s);
    if (rules_.hierarchySnap && !this->gameObject().ActiveInHierarchy()) {
        SetValue(s ? valueIn : valueOut);
        return;
    }
    const ExternalTimeDelegate& external = s ? externalTimeIn : externalTimeOut;
    const float duration = external ? external() : (s ? timeIn : timeOut);
    // The tween starts from the value this component applied last, not from the target's.
    tween = vk::tween::To<T>([this] { return curValue; }, [this](const T& v) { SetValue(v); }, s ? valueIn : valueOut,
                             duration)
                .SetEase(s ? easeIn : easeOut)
                .SetDelay(s ? delayIn : delayOut)
                .SetRealTime(ignoreTimeScale)
                .OnComplete([this, s] { s ? OnInComplete() : OnOutComplete(); })
                .SetTarget(*this);
}

template <class T, class StartT, class Base>
void TweenBase<T, StartT, Base>::Start() {
    if constexpr (std::is_same_v<StartT, bool>) {
        if (rules_.startLatch && ignoreStartState) return;
        state = startState;
        SetValue(startState ? valueIn : valueOut);
    } else {
        if (startState == Tweenable::StartStateType::In) {
            state = true;
            SetValue(valueIn);
        } else if (startState == Tweenable::StartStateType::Out) {
            state = false;
            SetValue(valueOut);
        }
    }
}

template <class T, class StartT, class Base>
void TweenBase<T, StartT, Base>::OnInComplete() {
    if (rules_.completionWritesState) state = true;
    if (triggerOutWhenInComplete && rules_.triggerBeforeInEvent) Out();
    onInComplete.Invoke();
    if (triggerOutWhenInComplete && !rules_.triggerBeforeInEvent) Out();
}

template <class T, class StartT, class Base>
void TweenBase<T, StartT, Base>::OnOutComplete() {
    if (rules_.completionWritesState) state = false;
    if (rules_.outActionsFirst) {
        OutActions();
        onOutComplete.Invoke();
    } else {
        onOutComplete.Invoke();
        OutActions();
    }
}

}  // namespace game
