/*
 * Turns pointer positions and button states into events on interface objects. For each pointer,
 * Process raycasts, then runs Hover, Press, Move and Release in that order on a state kept by
 * pointer id between frames. FindPointerHandler picks the object that takes an event by climbing
 * from the hit object, and SendPointerEvent delivers to that object's components. Handlers may
 * destroy objects, so the state holds references that are tested again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace vk {

namespace ui {

namespace {
// Fills handler for the caller, who may use it only when the result is true. Dead, inactive and
// disabled components are refused before the cast.
bool Takes(Component* c, unsigned kind, PointerHandler*& handler) {
    if (!c->IsAlive() || !c->IsActiveAndEnabled()) return false;
    handler = dynamic_cast<PointerHandler*>(c);
    // One shared bit is enough, so a kind made of several flags matches a component that takes any
    // one of them.
    return handler && (handler->HandledPointerEvents() & kind);
}

const char* NameOf(unsigned kind) {
    switch (kind) {
    case kPointerEnter: return "OnPointerEnter";
    case kPointerExit: return "OnPointerExit";
    case kPointerDown: return "OnPointerDown";
    case kPointerUp: return "OnPointerUp";
    case kPointerClick: return "OnPointerClick";
    case kPointerMove: return "OnPointerMove";
    case kBeginDrag: return "OnBeginDrag";
    case kDrag: return "OnDrag";
    case kEndDrag: return "OnEndDrag";
    default: return "pointer event";
    }
}

void Call(PointerHandler& h, unsigned kind, PointerEventData& d) {
    switch (kind) {
    case kPointerEnter: h.OnPointerEnter(d); break;
    case kPointerExit: h.OnPointerExit(d); break;
    case kPointerDown: h.OnPointerDown(d); break;
    case kPointerUp: h.OnPointerUp(d); break;
    case kPointerClick: h.OnPointerClick(d); break;
    case kPointerMove: h.OnPointerMove(d); break;
    case kBeginDrag: h.OnBeginDrag(d); break;
    case kDrag: h.OnDrag(d); break;
    case kEndDrag: h.OnEndDrag(d); break;
    default: break;
    }
}
}  // namespace

// The search includes the starting object, so an event on a button's label reaches the button when
// the label does not take it. A null start gives null.
GameObject* FindPointerHandler(GameObject* from, unsigned kind) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->Parent()) {
        GameObject& o = t->gameObject();
        if (!o.IsAlive()) return nullptr;
        for (auto& c : o.Components()) {
            PointerHandler* h = nullptr;
            if (Takes(c.get(), kind, h)) return &o;
        }
    }
    return nullptr;
}

bool SendPointerEvent(GameObject* target, unsigned kind, PointerEventData& data) {
    if (!target || !target->IsAlive()) return false;
    // Handlers may add components; deliver to those present now.
    std::vector<Ref<Component>> present;
    for (auto& c : target->Components()) present.emplace_back(c.get());
    bool any = false;
    for (auto& ref : present) {
        // An earlier handler may have destroyed or disabled this component, so both are checked
        // again just before its call.
        Component* c = ref.Get();
        PointerHandler* h = nullptr;
        if (!c || !Takes(c, kind, h)) continue;
        any = true;
        Engine* engine = Engine::CurrentOrNull();
        if (engine) engine->Guard(c, NameOf(kind), [&] { Call(*h, kind, data); });
        else Call(*h, kind, data);
    }
    return any;
}

}  // namespace ui

GameObject* EventSystem::Raycast(glm::vec2 screen) {
    auto roots = Canvas::Roots();
    // Roots come in drawing order, so going backwards tries the front canvas first, and its hit
    // hides the canvases behind it.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas& canvas = **it;
        glm::vec2 point = canvas.ScreenToCanvas(screen);
        GameObject* top = nullptr;
        ui::WalkCanvas(canvas, [&](const ui::ElementVisit& v) {
            // This skips one object only; its children are still visited, but they inherit the
            // cleared flag and are skipped in turn.
            if (!v.group.blocksRaycasts) return;
            bool target = false;
            for (auto* g : v.object->GetComponents<Graphic>())
                if (g->raycastTarget && g->Enabled()) target = true;
            if (!target) return;
            glm::mat3 inverse;
            // A map that cannot be inverted, such as one with zero scale, covers no area and
            // cannot be hit.
            if (!ui::InvertAffine(v.toCanvas, inverse)) return;
            // The walk visits in drawing order, so a later match overwrites an earlier one and the
            // last one standing is on top.
            if (v.rect.Contains(ui::Apply(inverse, point))) top = v.object;
        });
        if (top) return top;
    }
    return nullptr;
}

namespace {
double Now() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->TimeData().unscaledTime : 0.0;
}

bool Contains(const std::vector<Ref<GameObject>>& list, GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r.Get() == o; });
}
}  // namespace

void EventSystem::Process(const std::vector<Pointer>& pointers) {
    for (const Pointer& p : pointers) {
        // The first sighting of an id creates its state with the button up, so a pointer that
        // arrives already down counts as a press.
        State& s = states_[p.id];
        GameObject* hit = Raycast(p.position);
        PointerEventData data;
        data.pointerId = p.id;
        data.position = p.position;
        data.delta = p.delta;
        data.pointerEnter = hit;
        // These are the values of the previous press; Press replaces them when a new one starts in
        // this frame.
        data.pressPosition = s.pressPosition;
        data.clickCount = s.clickCount;

        // Hover runs before Press so that an object receives its enter before its down.
        Hover(s, hit, data);
        bool pressed = p.down && !s.down;
        bool released = !p.down && s.down;
        if (pressed) Press(s, hit, data);
        // Move comes before Release, so the last movement of a drag is delivered before the drag
        // ends. In the frame of the press itself, movement is not sent.
        if (p.delta != glm::vec2(0.0f) && !pressed) Move(s, data);
        if (released) Release(s, hit, data);
        // A finger that leaves the screen leaves everything it was over (its clicks are kept
        // for the count of the next press).
        if (p.id != 0 && !p.down) Hover(s, nullptr, data);
    }
}

void EventSystem::Hover(State& s, GameObject* hit, PointerEventData& data) {
    std::vector<Ref<GameObject>> now;
    // Parents count as hovered too. Going from button A to button B in the same panel sends exit
    // to A and enter to B, and the panel gets neither.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) now.emplace_back(&t->gameObject());
    std::vector<Ref<GameObject>> old = std::move(s.hovered);
    // The new list is stored before any event goes out, so the state is already up to date while
    // handlers run.
    s.hovered = now;
    for (auto& o : old)
        if (o && !Contains(now, o.Get())) ui::SendPointerEvent(o.Get(), kPointerExit, data);
    for (auto& o : now)
        if (o && !Contains(old, o.Get())) ui::SendPointerEvent(o.Get(), kPointerEnter, data);
}

void EventSystem::Press(State& s, GameObject* hit, PointerEventData& data) {
    s.down = true;
    s.pressPosition = data.position;
    s.eligibleForClick = true;
    s.dragging = false;
    GameObject* downTarget = ui::FindPointerHandler(hit, kPointerDown);
    // An object that takes clicks but not down events can still be the pressed one; it just gets
    // no down event.
    GameObject* pressed = downTarget ? downTarget : ui::FindPointerHandler(hit, kPointerClick);
    double now = Now();
    // The time is measured from the previous press, not the first: presses on one object at 0.0,
    // 0.2 and 0.4 seconds count 1, 2, 3, and one at 0.9 starts again at 1.
    if (pressed && s.lastPress.Get() == pressed && now - s.clickTime < multiClickSeconds) ++s.clickCount;
    else s.clickCount = 1;
    s.clickTime = now;
    s.lastPress = pressed;
    s.press = pressed;
    // The drag target is searched separately, so a button inside a draggable list has the button
    // as press and the list as drag.
    s.drag = ui::FindPointerHandler(hit, kDrag | kBeginDrag | kEndDrag);
    data.pressPosition = s.pressPosition;
    data.clickCount = s.clickCount;
    data.pointerPress = pressed;
    data.dragging = false;
    if (downTarget) ui::SendPointerEvent(downTarget, kPointerDown, data);
}

void EventSystem::Move(State& s, PointerEventData& data) {
    // Goes through a copy, so the loop does not depend on the stored list while handlers run.
    // Hovered objects get moves with the button up as well.
    for (auto& o : std::vector<Ref<GameObject>>(s.hovered))
        if (o) ui::SendPointerEvent(o.Get(), kPointerMove, data);
    if (!s.down || !s.drag) return;
    data.pointerPress = s.press.Get();
    if (!s.dragging) {
        bool threshold = true;
        // One handler on the drag object that declines the threshold is enough to start the drag
        // at the first movement.
        for (auto& c : s.drag->Components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && !h->UseDragThreshold()) threshold = false;
        // With the default of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
        // starts the drag.
        if (threshold && glm::length(data.position - s.pressPosition) < dragThreshold) return;
        s.dragging = true;
        data.dragging = true;
        ui::SendPointerEvent(s.drag.Get(), kBeginDrag, data);
        // A drag taken by another object than the press ends the press without a click.
        if (s.press && s.press.Get() != s.drag.Get()) {
            ui::SendPointerEvent(s.press.Get(), kPointerUp, data);
            s.eligibleForClick = false;
            s.press.Reset();
            data.pointerPress = nullptr;
        }
    }
    data.dragging = true;
    // The begin handler may have destroyed the drag object, so it is tested again. The frame that
    // begins a drag also sends its first drag event.
    if (s.drag) ui::SendPointerEvent(s.drag.Get(), kDrag, data);
}

void EventSystem::Release(State& s, GameObject* hit, PointerEventData& data) {
    data.pointerPress = s.press.Get();
    data.dragging = s.dragging;
    data.clickCount = s.clickCount;
    if (s.press) ui::SendPointerEvent(s.press.Get(), kPointerUp, data);
    // Searched from what is under the pointer now, so releasing elsewhere gives no click, while
    // sliding between two children of the same button still does.
    GameObject* clickTarget = ui::FindPointerHandler(hit, kPointerClick);
    if (s.press && s.press.Get() == clickTarget && s.eligibleForClick)
        ui::SendPointerEvent(clickTarget, kPointerClick, data);
    // The order on release is up, click, end of drag; a drag that never passed the threshold gets
    // no end event.
    if (s.dragging && s.drag) ui::SendPointerEvent(s.drag.Get(), kEndDrag, data);
    s.down = false;
    s.dragging = false;
    // lastPress, clickTime and clickCount stay, because the next press needs them to continue the
    // count.
    s.press.Reset();
    s.drag.Reset();
}

}  // namespace vk
