#pragma once
// The frame system behind Input: at BeginFrame it applies the injected events and, when a window
// is open, SDL's events (keyboard, mouse, touch, game controllers). Closing the window asks the
// engine to quit.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace vk {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    void BeginFrame() override;

    // Reads one SDL event into Input's queue (public for the window's own event pump).
    static void HandleSdlEvent(const SDL_Event& event);
    // A key going down or up as SDL's event pump delivers it (its scancode and key code), read
    // through HandleSdlEvent, with the Ctrl and Shift keys held through it as the event's
    // modifiers: how tests press keys. False when SDL has no key for `key`.
    static bool DeliverKey(Key key, bool down);
    // The window losing or gaining the keyboard focus, as SDL reports it.
    static void DeliverFocus(bool focused);
    // Whether the display's own focus changes reach the game (they do unless turned off). Tests
    // that share one display turn them off, since another test's window may take the focus at
    // any frame, and give or take it with DeliverFocus.
    static void FollowDisplayFocus(bool follow);
};

}  // namespace vk
