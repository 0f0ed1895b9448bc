/*
 * In and Out go through SetState, which stores the new state at once and starts a tween used
 * purely as a delay; its completion handler changes the active flag and raises the event.
 */
#include "game/tween/TweenActive.h"

#include "engine/core/GameObject.h"

namespace game {

void TweenActive::SetState(bool s) {
    if (s == state) return;
    // An Out() during timeIn thus cancels the pending activation and its event.
    tween.Kill();
    state = s;
    // The value drives nothing: only the completion matters.
    tween = vk::tween::To<float>([this] { return curValue; }, [this](const float& v) { curValue = v; }, s ? 1.0f : 0.0f,
                                 s ? timeIn : timeOut)
                .SetRealTime(ignoreTimeScale)
                .OnComplete([this, s] { s ? OnInComplete() : OnOutComplete(); })
                .SetTarget(*this);
}

void TweenActive::In() {
    if (!state) SetState(true);
}

void TweenActive::Out() {
    if (state) SetState(false);
}

void TweenActive::ForceIn() {
    gameObject().SetActive(false);
    In();
}

void TweenActive::ForceOut() {
    gameObject().SetActive(true);
    Out();
}

void TweenActive::ForceSetState(bool s) { gameObject().SetActive(s); }

void TweenActive::Switch() {
    if (state) Out();
    else In();
}

// Taken from the object's own flag, so In() on an active object does nothing.
void TweenActive::Start() { state = gameObject().ActiveSelf(); }

void TweenActive::OnInComplete() {
    state = true;
    // Raised before the activation, whereas OnOutComplete raises its event after the deactivation.
    onInComplete.Invoke();
    gameObject().SetActive(true);
}

void TweenActive::OnOutComplete() {
    state = false;
    gameObject().SetActive(false);
    onOutComplete.Invoke();
}

}  // namespace game
