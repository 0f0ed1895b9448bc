/*
 * Translates SDL events into the input module's own events and starts each input frame. BeginFrame
 * polls SDL, hands each event to HandleSdlEvent, which queues the result, and then calls
 * ApplyFrame so that it all lands in the same frame. DeliverKey and DeliverFocus build SDL events
 * themselves and go through the same handler, so their effect shows after the next ApplyFrame. The
 * open controllers, active pad, raw stick, delivered modifiers and focus switch belong to the file
 * rather than to an InputSystem object. Screen size and pad connection are written at once,
 * without the queue.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace vk {
namespace {

// The range lines need both enums to list these keys in the same unbroken order: SDL_SCANCODE_C is
// two past SDL_SCANCODE_A, which gives Key::C. Reordering Key would silently remap keys.
Key FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Key(int(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL puts 0 after 9 while Key puts Num0 before Num1, so 0 can't join the range above.
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        default: return Key::Unknown;
    }
}

// Gives the index used in the state's pad arrays, or -1 for buttons the game has no name for,
// which the caller drops.
int PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return int(GamepadButton::South);
        case SDL_CONTROLLER_BUTTON_B: return int(GamepadButton::East);
        case SDL_CONTROLLER_BUTTON_X: return int(GamepadButton::West);
        case SDL_CONTROLLER_BUTTON_Y: return int(GamepadButton::North);
        case SDL_CONTROLLER_BUTTON_BACK: return int(GamepadButton::Back);
        case SDL_CONTROLLER_BUTTON_START: return int(GamepadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return int(GamepadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return int(GamepadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return int(GamepadButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return int(GamepadButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return int(GamepadButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return int(GamepadButton::DpadRight);
        default: return -1;
    }
}

// Open game controllers by joystick instance id; the first one drives the stick.
std::map<SDL_JoystickID, SDL_GameController*>& Pads() {
    static std::map<SDL_JoystickID, SDL_GameController*> pads;
    return pads;
}
// An SDL joystick instance id, or -1 when no pad is active.
SDL_JoystickID g_activePad = -1;
// SDL reports one axis per event, while a Stick event replaces the whole value, so the other axis
// has to be remembered here.
glm::vec2 g_rawStick{0.0f};
// The modifier keys held through DeliverKey, as SDL keeps them for its own events.
Uint16 g_deliveredMods = 0;
// Read in BeginFrame alone, so DeliverFocus works whatever it says. Creating a new InputSystem
// doesn't change it.
bool g_followDisplayFocus = true;

// Window units to pixels (they differ on high-DPI screens).
glm::vec2 ToPixels(Uint32 windowId, float x, float y) {
    // A window of 800x600 units with a 1600x1200 drawable turns (100, 50) into (200, 100). With an
    // unknown window or an empty size the input comes back unscaled, which also avoids a division
    // by zero.
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return {x, y};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return {x, y};
    return {x * float(pw) / float(ww), y * float(ph) / float(wh)};
}

void Push(const input::Event& e) { input::Queue(e); }

}  // namespace

// Keys still held or queued from an earlier engine must not leak into this one. The delivered
// modifiers go too, or a Ctrl that was never released would mark later keys as chords.
InputSystem::InputSystem() {
    Input::Reset();
    g_deliveredMods = 0;
}

InputSystem::~InputSystem() {
    for (auto& [id, pad] : Pads()) SDL_GameControllerClose(pad);
    Pads().clear();
    g_activePad = -1;
    g_rawStick = glm::vec2(0.0f);
    // Cleared by hand because Input::Reset deliberately keeps this flag.
    input::S().padConnected = false;
}

// Finds a scancode by running FromScancode over all of them and taking the first match, so Enter
// is delivered as the main Return key, not the keypad one. Returns false, with nothing queued, if
// the key has no scancode.
bool InputSystem::DeliverKey(Key key, bool down) {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    for (int sc = 0; sc < SDL_NUM_SCANCODES && scancode == SDL_SCANCODE_UNKNOWN; ++sc)
        if (FromScancode(SDL_Scancode(sc)) == key) scancode = SDL_Scancode(sc);
    // Key::Unknown needs its own test: unmapped scancodes also translate to it, so the search does
    // find one.
    if (key == Key::Unknown || scancode == SDL_SCANCODE_UNKNOWN) return false;
    // Zeroing the event leaves key.repeat at 0; the handler drops events marked as repeats.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    Uint16 bit = 0;
    switch (key) {
        case Key::LeftCtrl: bit = KMOD_LCTRL; break;
        case Key::RightCtrl: bit = KMOD_RCTRL; break;
        case Key::LeftShift: bit = KMOD_LSHIFT; break;
        case Key::RightShift: bit = KMOD_RSHIFT; break;
        default: break;
    }
    // The handler takes Ctrl from the event's modifiers, so they are tracked here across calls.
    // Delivering LeftCtrl down and then C down sends C with KMOD_LCTRL set, which reads as a
    // chord. Other keys have bit 0 and leave the mask alone.
    g_deliveredMods = down ? Uint16(g_deliveredMods | bit) : Uint16(g_deliveredMods & ~bit);
    event.key.keysym.mod = g_deliveredMods;
    HandleSdlEvent(event);
    return true;
}

void InputSystem::FollowDisplayFocus(bool follow) { g_followDisplayFocus = follow; }

// Calls the handler directly, past the filter in BeginFrame. A gained focus queues nothing; only
// the loss is passed on.
void InputSystem::DeliverFocus(bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    HandleSdlEvent(event);
}

void InputSystem::HandleSdlEvent(const SDL_Event& ev) {
    using K = input::Event::Kind;
    switch (ev.type) {
        case SDL_QUIT:
            if (Engine* e = Engine::CurrentOrNull()) e->RequestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            Key k = FromScancode(ev.key.keysym.scancode);
            // Taken from the event itself, so the chord is judged by the modifiers SDL recorded
            // for this key event, not by the Ctrl keys seen in the queue. Either Ctrl key counts.
            const int ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0 ? 1 : 0;
            if (k != Key::Unknown) Push({K::Key, k, 0, glm::vec2(0.0f), ev.type == SDL_KEYDOWN, false, ctrl});
            break;
        }
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches. Letting them through would report one
            // finger twice, as pointer 0 and as a finger.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;   // touch is read as fingers
            glm::vec2 p = ToPixels(ev.motion.windowID, float(ev.motion.x), float(ev.motion.y));
            bool held = (ev.motion.state & SDL_BUTTON_LMASK) != 0;
            // With endsPress false a motion can't end a press; that is left to the button event.
            Push({K::Pointer, Key::Unknown, 0, p, held, false});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            int b = ev.button.button == SDL_BUTTON_LEFT    ? 0
                    : ev.button.button == SDL_BUTTON_RIGHT ? 1
                    : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                            : -1;
            // Side buttons have no slot in the three-button state.
            if (b < 0) break;
            glm::vec2 p = ToPixels(ev.button.windowID, float(ev.button.x), float(ev.button.y));
            Push({K::MouseButton, Key::Unknown, b, p, ev.type == SDL_MOUSEBUTTONDOWN, true});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            glm::vec2 screen(Input::ScreenSize());
            // SDL gives finger positions as fractions of the window, so (0.5, 0.25) on a 540x960
            // screen is pixel (270, 240).
            glm::vec2 p(ev.tfinger.x * screen.x, ev.tfinger.y * screen.y);
            // Finger ids are large and arbitrary: number them from 1 while they are down.
            static std::map<SDL_FingerID, int> ids;
            auto it = ids.find(ev.tfinger.fingerId);
            int id;
            if (it != ids.end()) {
                id = it->second;
            } else {
                // A move or lift of a finger whose press wasn't seen has no number and is ignored.
                if (ev.type != SDL_FINGERDOWN) break;
                id = 1;
                // Picks the lowest free number. The map is ordered by SDL's finger id, not by
                // number, so each bump needs another full pass: with numbers stored in the order
                // 2, 1, the first pass moves id from 1 to 2, the second from 2 to 3, and the third
                // finds 3 free.
                for (bool taken = true; taken;) {
                    taken = false;
                    for (auto& [f, n] : ids)
                        if (n == id) {
                            taken = true;
                            ++id;
                        }
                }
                ids[ev.tfinger.fingerId] = id;
            }
            if (ev.type == SDL_FINGERMOTION) {
                Push({K::Pointer, Key::Unknown, id, p, true, false});
            } else {
                Push({K::Pointer, Key::Unknown, id, p, ev.type == SDL_FINGERDOWN, true});
                // The number is free as soon as the release is queued. If a new finger takes it
                // within the same frame, its press waits for the next frame, so the two touches
                // stay apart.
                if (ev.type == SDL_FINGERUP) ids.erase(ev.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event `which` is a device index, while the removal event carries an
            // instance id. That is why the map key is asked from the opened pad and not taken from
            // the event.
            SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
            if (!pad) {
                log::Warning(std::string("Cannot open the game controller: ") + SDL_GetError());
                break;
            }
            SDL_JoystickID jid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            Pads()[jid] = pad;
            // Later pads are opened and counted as connected, but their sticks and buttons are
            // ignored while this one is active.
            if (g_activePad < 0) g_activePad = jid;
            input::S().padConnected = true;
            log::Info(std::string("Game controller connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = Pads().find(ev.cdevice.which);
            if (it == Pads().end()) break;
            SDL_GameControllerClose(it->second);
            Pads().erase(it);
            if (g_activePad == ev.cdevice.which) {
                // The remaining pad with the lowest instance id takes over.
                g_activePad = Pads().empty() ? -1 : Pads().begin()->first;
                g_rawStick = glm::vec2(0.0f);
                // Centres the stick and releases every button, so nothing held on the removed pad
                // stays held. Releasing a button that is already up sets no edge.
                Push({K::Stick, Key::Unknown, 0, glm::vec2(0.0f), false, false});
                for (int b = 0; b < int(GamepadButton::Count); ++b)
                    Push({K::PadButton, Key::Unknown, b, glm::vec2(0.0f), false, false});
            }
            input::S().padConnected = !Pads().empty();
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (ev.caxis.which != g_activePad) break;
            // SDL's axis runs from -32768 to 32767, so the lowest value divides to slightly below
            // -1 and is clamped.
            float v = std::max(-1.0f, float(ev.caxis.value) / 32767.0f);
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) g_rawStick.x = v;
            else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) g_rawStick.y = -v;   // SDL's y points down
            else break;
            // Sent raw; the dead zone is applied when the stick is read.
            Push({K::Stick, Key::Unknown, 0, g_rawStick, false, false});
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (ev.cbutton.which != g_activePad) break;
            int b = PadButton(ev.cbutton.button);
            if (b >= 0) Push({K::PadButton, Key::Unknown, b, glm::vec2(0.0f), ev.type == SDL_CONTROLLERBUTTONDOWN, false});
            break;
        }
        case SDL_WINDOWEVENT:
            // SDL releases the held keys itself when the focus goes.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Push({K::Focus, Key::Unknown, 0, glm::vec2(0.0f), false, false});
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                if (SDL_Window* w = SDL_GetWindowFromID(ev.window.windowID)) {
                    int pw = 0, ph = 0;
                    // The event's own size is in window units, so the drawable is asked for
                    // pixels. The new size applies at once, and finger events handled after it are
                    // scaled by it.
                    SDL_GL_GetDrawableSize(w, &pw, &ph);
                    Input::SetScreenSize({pw, ph});
                }
            }
            break;
        default: break;
    }
}

// Run once per frame, before the game reads any input. Without SDL video the polling is skipped,
// but injected events are still applied.
void InputSystem::BeginFrame() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            const bool focus = ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                              ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            // Drops the display's own focus changes when they aren't followed, so that only
            // DeliverFocus and InjectFocus can report a loss.
            if (focus && !g_followDisplayFocus) {
                log::Info("The display's focus change is left out");
                continue;
            }
            HandleSdlEvent(ev);
        }
    }
    // Must come after the polling loop, or this frame's events would show a frame late.
    input::ApplyFrame();
}

}  // namespace vk
