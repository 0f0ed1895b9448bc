#pragma once
// The frame system behind Input: at BeginFrame it applies the injected events and, when a window
// is open, SDL's events (keyboard, mouse, touch, game controllers). Closing the window asks the
// engine to quit.
#include "engine/core/Engine.h"

union SDL_Event;

namespace vk {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    void BeginFrame() override;

    // Reads one SDL event into Input's queue (public for the window's own event pump).
    static void HandleSdlEvent(const SDL_Event& event);
};

}  // namespace vk
