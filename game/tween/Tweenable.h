#pragma once
// The in/out animation contract of the tween components: a component is either in (true:
// shown) or out (false: hidden) and animates one property of its object between an in value and
// an out value when its state changes.
//
//   State() / SetState(s)  read the state / start the change toward s from the current value
//   In() / Out()           snap to the opposite end value, then animate; nothing when already there
//   ForceIn() / ForceOut() play the whole direction again from the opposite end, also when already there
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/CallbackList.h"

namespace game {

class Tweenable : public vk::Component {
public:
    // What a component applies on its first frame.
    enum class StartStateType { None = 0, In = 1, Out = 2 };

    virtual bool State() const = 0;
    virtual void SetState(bool state) = 0;
    virtual void In() = 0;
    virtual void Out() = 0;
    virtual void ForceIn() = 0;
    virtual void ForceOut() = 0;
};

// Listeners raised when a direction completes, wired by the scene or template that places the
// component.
using TweenEvent = vk::CallbackList<>;

// Returns a duration in seconds; when set, it replaces the authored duration of its direction at
// every state change toward that direction.
using ExternalTimeDelegate = std::function<float()>;

}  // namespace game
