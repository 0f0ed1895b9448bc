/*
 * Page entrances and exits run as routines on the component, so one StopAllRoutines cancels a
 * waiting entrance, exit or hide alike.
 */
#include "game/ui/UIPage.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioData.h"

namespace game {

void UIPage::In() {
    if (activeWhenIn) gameObject().SetActive(true);
    StopAllRoutines();
    StartRoutine(InSequence());
}

void UIPage::Out() {
    StopAllRoutines();
    StartRoutine(OutSequence());
}

void UIPage::SetState(bool value) {
    // The state changes at once here, whereas a plain In() or Out() changes it only after its
    // delay.
    state = value;
    if (value) In();
    else Out();
}

void UIPage::Start() {
    if (triggerInOnStart) onIn.Invoke();
}

vk::Routine UIPage::InSequence() {
    co_await vk::WaitForSecondsRealtime(delayIn);
    state = true;
    if (audioIn) audioIn->Play();
    onIn.Invoke();
}

vk::Routine UIPage::OutSequence() {
    co_await vk::WaitForSecondsRealtime(delayOut);
    state = false;
    if (audioOut) audioOut->Play();
    // Hiding waits in its own routine so that onOut runs now, not delayDisactive seconds later.
    if (disactiveWhenOut) StartRoutine(HideLater());
    onOut.Invoke();
}

vk::Routine UIPage::HideLater() {
    co_await vk::WaitForSecondsRealtime(delayDisactive);
    gameObject().SetActive(false);
}

}  // namespace game
