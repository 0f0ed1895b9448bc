/*
 * Collects input events in a queue and folds them once a frame into one shared state, which the
 * static queries then read. The Inject calls and the SDL side both append through Queue, so
 * nothing they send is visible until ApplyFrame runs. ApplyFrame clears last frame's edges, ages
 * the pointers, drains the queue in order and rebuilds the pointer list, so it has to run before
 * the game asks anything. An event that would hide a pointer's press or release stays queued for a
 * later frame. Joystick axes and screen size skip the queue and are written straight into the
 * state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>

#include "engine/input/InputState.h"

namespace vk {

namespace input {

State& S() {
    static State s;
    return s;
}

namespace {

constexpr float kStickDeadZone = 0.2f;

// Rescales what lies beyond the dead zone so the output starts at 0 at its edge instead of jumping
// to 0.2: (0.6, 0) gives 0.4 / 0.8, so (0.5, 0). The length is capped at 1, so a corner reading of
// (1, 1) becomes about (0.71, 0.71). The early return also keeps a zero vector away from the
// division by its length.
glm::vec2 DeadZoned(glm::vec2 v) {
    float len = glm::length(v);
    if (len < kStickDeadZone) return glm::vec2(0.0f);
    float scaled = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v / len * scaled;
}

// Moves one pointer by one event. A down event starts a press or, if the pointer is already held,
// just moves it; an up event ends the press only when endsPress is set.
void ApplyPointer(State& s, const Event& e) {
    auto it = s.pointers.find(e.id);
    if (e.down) {
        if (it == s.pointers.end()) {
            PointerTrack t;
            t.p.id = e.id;
            t.p.position = e.position;
            t.p.down = true;
            t.p.phase = PointerPhase::Began;
            t.prev = e.position;
            s.pointers[e.id] = t;
        } else if (!it->second.p.down) {
            it->second.p.down = true;
            it->second.p.phase = PointerPhase::Began;
            // Setting prev to the press point keeps the jump from the last hover position out of
            // delta. Hovering at (10, 10) and pressing at (50, 50) starts with a delta of zero.
            it->second.prev = e.position;
            it->second.p.position = e.position;
        } else {
            it->second.p.position = e.position;
        }
    } else {
        // An up event for an untracked finger is dropped. The mouse gets a track here with phase
        // Stationary, so hovering never looks like a release.
        if (it == s.pointers.end()) {
            if (e.id == 0) {   // the mouse moving with no button held
                PointerTrack t;
                t.p.id = 0;
                t.p.position = t.prev = e.position;
                s.pointers[0] = t;
            }
            return;
        }
        if (e.endsPress && it->second.p.down) {
            it->second.p.down = false;
            it->second.p.phase = PointerPhase::Ended;
        }
        it->second.p.position = e.position;
    }
}

// Whether an event changes a key, button or pointer already changed this frame in the other
// direction; such events wait for the next frame so no press goes unseen.
// The pointer an event presses or releases, or -1 (the left mouse button is pointer 0).
int PressedPointer(const Event& e) {
    // A move has endsPress false and gives -1, so it can't conflict by itself. ApplyFrame looks at
    // its id separately to keep it behind a waiting press or release.
    if (e.kind == Event::Kind::Pointer && e.endsPress) return e.id;
    if (e.kind == Event::Kind::MouseButton && e.id == 0) return 0;
    return -1;
}

// A press or release of a pointer that already changed the other way this frame waits for the
// next frame, so no tap goes unseen.
bool Conflicts(const State& s, const Event& e) {
    int id = PressedPointer(e);
    if (id < 0) return false;
    auto it = s.pointers.find(id);
    if (it == s.pointers.end()) return false;
    const PointerTrack& t = it->second;
    // The phase tells what already happened this frame, because ApplyFrame resets it before
    // draining the queue. A tap that goes down and up within one frame shows Began now; its
    // release waits and shows Ended in the next frame.
    if (e.down && !t.p.down && t.p.phase == PointerPhase::Ended) return true;
    if (!e.down && t.p.down && t.p.phase == PointerPhase::Began) return true;
    return false;
}

}  // namespace

void Queue(const Event& e) { S().queue.push_back(e); }

// The edge arrays must be cleared before the queue is drained, or a press would read as new for
// more than one frame. Held state, the stick value and keysWithCtrl carry over.
void ApplyFrame() {
    State& s = S();
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.focusLost = false;
    // Pointers that ended last frame are gone; the rest start the frame still.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        PointerTrack& t = it->second;
        if (t.p.phase == PointerPhase::Ended || (!t.p.down && t.p.id != 0)) {
            // The mouse track outlives its release so that hovering keeps a position; fingers are
            // erased. Since erase returns the next element, that branch must not advance the
            // iterator as well.
            if (t.p.id == 0) {
                t.p.phase = PointerPhase::Stationary;
                t.prev = t.p.position;
                ++it;
            } else {
                it = s.pointers.erase(it);
            }
            continue;
        }
        // From here delta covers the whole frame: a pointer at (100, 50) that moves to (104, 50)
        // and then (110, 50) ends with a delta of (10, 0).
        t.prev = t.p.position;
        t.p.phase = PointerPhase::Stationary;
        ++it;
    }

    // Waiting events go to a separate queue, so the loop ends even when some can't be applied yet.
    std::deque<Event> later;
    while (!s.queue.empty()) {
        Event e = s.queue.front();
        s.queue.pop_front();
        // Keep the order of one source: once an event waits, the later ones of it wait too.
        bool blocked = Conflicts(s, e);
        int id = e.kind == Event::Kind::Pointer ? e.id : PressedPointer(e);
        // Down, up, down, up on one finger in a single batch takes four frames, one change in
        // each. The last up doesn't conflict with the pointer's state in the second frame, but it
        // must still wait behind the second down.
        if (!blocked && id >= 0)
            for (const Event& w : later)
                if ((w.kind == Event::Kind::Pointer ? w.id : PressedPointer(w)) == id) blocked = true;
        if (blocked) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case Event::Kind::Key: {
                size_t k = size_t(e.key);
                // Index 0 is Key::Unknown, which is never stored and so always reads as not
                // pressed.
                if (k == 0 || k >= s.keys.size()) break;
                // Keys aren't held back as pointers are: down and up in one frame set both edges
                // and leave the key up. A repeated down changes nothing, including the Ctrl flag.
                if (e.down && !s.keys[k]) {
                    s.keysDown[k] = true;
                    // Without a reported value, the Ctrl keys are read as they stand at this point
                    // of the queue. LeftCtrl down, C down, LeftCtrl up in one frame still marks C
                    // as pressed with Ctrl.
                    s.keysWithCtrl[k] = e.ctrl >= 0 ? e.ctrl == 1
                                                    : s.keys[size_t(Key::LeftCtrl)] || s.keys[size_t(Key::RightCtrl)];
                }
                if (!e.down && s.keys[k]) s.keysUp[k] = true;
                s.keys[k] = e.down;
                break;
            }
            case Event::Kind::Focus:
                if (!e.down) s.focusLost = true;
                break;
            case Event::Kind::MouseButton: {
                if (e.id < 0 || e.id >= int(s.mouse.size())) break;
                size_t b = size_t(e.id);
                if (e.down && !s.mouse[b]) s.mouseDown[b] = true;
                if (!e.down && s.mouse[b]) s.mouseUp[b] = true;
                s.mouse[b] = e.down;
                s.mousePosition = e.position;
                // The left button is pointer 0.
                if (b == 0) {
                    Event p = e;
                    p.kind = Event::Kind::Pointer;
                    p.id = 0;
                    p.endsPress = true;
                    ApplyPointer(s, p);
                } else {
                    // Another button carries a position too, so it is passed on as a move. With
                    // endsPress false, a right click during a left drag doesn't end the drag.
                    Event p{Event::Kind::Pointer, Key::Unknown, 0, e.position, s.mouse[0], false};
                    ApplyPointer(s, p);
                }
                break;
            }
            case Event::Kind::Pointer:
                if (e.id == 0) {
                    s.mousePosition = e.position;
                    // A press or release of pointer 0 doubles as the left button, so InjectPointer
                    // with id 0 also drives the mouse button queries.
                    if (e.endsPress) {
                        bool was = s.mouse[0];
                        if (e.down && !was) s.mouseDown[0] = true;
                        if (!e.down && was) s.mouseUp[0] = true;
                        s.mouse[0] = e.down;
                    }
                }
                ApplyPointer(s, e);
                break;
            case Event::Kind::Stick: s.stick = e.position; break;
            case Event::Kind::PadButton: {
                // A negative id turns into a huge size_t, so the one range check below covers both
                // ends.
                size_t b = size_t(e.id);
                if (b >= s.pad.size()) break;
                if (e.down && !s.pad[b]) s.padDown[b] = true;
                if (!e.down && s.pad[b]) s.padUp[b] = true;
                s.pad[b] = e.down;
                break;
            }
        }
    }
    // Queue appends, so the waiting events come ahead of whatever arrives before the next frame.
    s.queue = std::move(later);

    s.listed.clear();
    for (auto& [id, t] : s.pointers) {
        // Began and Ended win over movement, so a pointer that is pressed and dragged in one frame
        // still reports Began, with its delta filled in.
        if (t.p.phase != PointerPhase::Began && t.p.phase != PointerPhase::Ended)
            t.p.phase = t.p.position != t.prev ? PointerPhase::Moved : PointerPhase::Stationary;
        t.p.delta = t.p.position - t.prev;
        // A hovering mouse isn't listed; its place is read through MousePosition.
        if (t.p.down || t.p.phase == PointerPhase::Ended) s.listed.push_back(t.p);
    }
    // The joystick widget sets its axes every frame it is held; this frame's value is the last set.
    s.joystickThisFrame = s.joystickPending;
    // A value set during one frame is still read in the next, then drops to zero unless it was set
    // again.
    s.joystickPending = glm::vec2(0.0f);
}

// Screen size and pad connection describe the window and devices, not what is pressed, so they
// survive the reset. Events still in the queue are dropped.
void ResetAll() {
    glm::ivec2 size = S().screen;
    bool connected = S().padConnected;
    S() = State{};
    S().screen = size;
    S().padConnected = connected;
}

glm::vec2 StickValue() { return DeadZoned(S().stick); }

}  // namespace input

using input::S;

bool Input::GetKey(Key key) { return size_t(key) < S().keys.size() && S().keys[size_t(key)]; }
bool Input::GetKeyDown(Key key) { return size_t(key) < S().keys.size() && S().keysDown[size_t(key)]; }
bool Input::GetKeyUp(Key key) { return size_t(key) < S().keys.size() && S().keysUp[size_t(key)]; }
bool Input::PressedWithCtrl(Key key) { return size_t(key) < S().keys.size() && S().keysWithCtrl[size_t(key)]; }
bool Input::FocusLost() { return S().focusLost; }

float Input::GetAxis(std::string_view name, bool ctrlChordsSteer) {
    // The flag is the one taken at the press, so a key pressed with Ctrl doesn't start to steer
    // when Ctrl is let go first; it has to be pressed again.
    auto steers = [ctrlChordsSteer](Key k) { return GetKey(k) && (ctrlChordsSteer || !PressedWithCtrl(k)); };
    auto pair = [&](Key plus, Key plusAlt, Key minus, Key minusAlt) {
        // Two keys for the same direction count once, and opposite directions cancel to 0.
        float p = (steers(plus) || steers(plusAlt)) ? 1.0f : 0.0f;
        float m = (steers(minus) || steers(minusAlt)) ? 1.0f : 0.0f;
        return p - m;
    };
    glm::vec2 stick = input::StickValue();
    glm::vec2 joy = S().joystickThisFrame;
    float v;
    if (name == "Horizontal")
        v = pair(Key::D, Key::Right, Key::A, Key::Left) + stick.x + joy.x;
    else if (name == "Vertical")
        v = pair(Key::W, Key::Up, Key::S, Key::Down) + stick.y + joy.y;
    else
        return 0.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

void Input::SetJoystickAxes(float horizontal, float vertical) {
    S().joystickPending = glm::clamp(glm::vec2(horizontal, vertical), glm::vec2(-1.0f), glm::vec2(1.0f));
    // Also felt in the frame that sets it (the widget updates before the game reads the axes).
    S().joystickThisFrame = S().joystickPending;
}

// The reference is to the live list, which the next ApplyFrame or Reset rewrites; copy whatever
// must outlast the frame.
const std::vector<Pointer>& Input::Pointers() { return S().listed; }
glm::vec2 Input::MousePosition() { return S().mousePosition; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[size_t(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[size_t(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[size_t(b)]; }

bool Input::GamepadConnected() { return S().padConnected; }
bool Input::GetGamepadButton(GamepadButton b) { return size_t(b) < S().pad.size() && S().pad[size_t(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return size_t(b) < S().pad.size() && S().padDown[size_t(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return size_t(b) < S().pad.size() && S().padUp[size_t(b)]; }
glm::vec2 Input::LeftStick() { return input::StickValue(); }

glm::ivec2 Input::ScreenSize() { return S().screen; }
void Input::SetScreenSize(glm::ivec2 size) {
    if (size.x > 0 && size.y > 0) S().screen = size;
}

void Input::InjectKey(Key key, bool down) {
    input::Queue({input::Event::Kind::Key, key, 0, glm::vec2(0.0f), down, false});
}
void Input::InjectKey(Key key, bool down, bool ctrlHeld) {
    input::Queue({input::Event::Kind::Key, key, 0, glm::vec2(0.0f), down, false, ctrlHeld ? 1 : 0});
}
void Input::InjectFocus(bool focused) {
    input::Queue({input::Event::Kind::Focus, Key::Unknown, 0, glm::vec2(0.0f), focused, false});
}
// Repeating the call with down true moves the held pointer; down false ends the press.
void Input::InjectPointer(int id, glm::vec2 position, bool down) {
    input::Queue({input::Event::Kind::Pointer, Key::Unknown, id, position, down, true});
}
void Input::InjectMouseButton(int button, bool down, glm::vec2 position) {
    input::Queue({input::Event::Kind::MouseButton, Key::Unknown, button, position, down, true});
}
void Input::InjectStick(float x, float y) {
    input::Queue({input::Event::Kind::Stick, Key::Unknown, 0, glm::vec2(x, y), false, false});
}
void Input::InjectGamepadButton(GamepadButton button, bool down) {
    input::Queue({input::Event::Kind::PadButton, Key::Unknown, int(button), glm::vec2(0.0f), down, false});
}
void Input::Reset() { input::ResetAll(); }

}  // namespace vk
