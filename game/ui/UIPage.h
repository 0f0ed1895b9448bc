#pragma once
// A page of the interface that comes in and goes out after delays in real time, so it animates
// while the game is paused. What it shows or animates is bound to its onIn / onOut lists by the
// scene that builds it (usually the In/Out of tween components).
//
//   In():  optionally show the object; cancel anything pending; wait delayIn; state = true;
//          play audioIn; run onIn.
//   Out(): cancel anything pending; wait delayOut; state = false; play audioOut; optionally hide
//          the object delayDisactive seconds later; run onOut.
// The last call wins: a pending sequence never completes once another call has been made.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/CallbackList.h"

namespace game {

struct AudioData;

class UIPage : public vk::Component {
public:
    // On the first frame, run onIn only (no wait, no sound, state unchanged).
    bool triggerInOnStart = false;
    // In() shows the page's object at once.
    bool activeWhenIn = false;
    // After the out-sequence, hide the object delayDisactive seconds later.
    bool disactiveWhenOut = false;
    float delayDisactive = 1.0f;
    float delayIn = 0.0f;
    float delayOut = 0.0f;
    std::shared_ptr<AudioData> audioIn;
    std::shared_ptr<AudioData> audioOut;
    vk::CallbackList<> onIn;
    vk::CallbackList<> onOut;

    void In();
    void Out();
    bool State() const { return state; }
    void SetState(bool value);

    void Start() override;

private:
    vk::Routine InSequence();
    vk::Routine OutSequence();
    vk::Routine HideLater();

    bool state = false;
};

}  // namespace game
