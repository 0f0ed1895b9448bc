#pragma once
// An engine with the interface system fed by the test: pointers are queued and delivered one
// frame at a time, the screen is 1080 x 1920 unless changed, and the joystick axes the system
// reports are kept.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vk::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        UiHooks hooks;
        hooks.pointers = [this] {
            auto out = std::move(queued_);
            queued_.clear();
            return out;
        };
        hooks.screenSize = [this] { return screen; };
        hooks.joystickAxes = [this](float h, float v) { axes = {h, v}; };
        ui = &engine.AddSystem<UiSystem>(std::move(hooks));
        Canvas::SetScreenSize(glm::vec2(screen));
    }

    void SetScreen(glm::ivec2 size) {
        screen = size;
        Canvas::SetScreenSize(glm::vec2(size));
    }

    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject& o = GameObject::Create(name);
        o.AddComponent<RectTransform>();
        Canvas& c = o.AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }

    // An element with point anchors at `anchor` (both corners), centred pivot.
    RectTransform& MakeElement(const std::string& name, Component& parent, glm::vec2 position, glm::vec2 size,
                               glm::vec2 anchor = glm::vec2(0.5f)) {
        GameObject& o = GameObject::Create(name, &parent.transform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return rt;
    }

    // An element that catches the pointer (a plain image).
    RectTransform& MakeTarget(const std::string& name, Component& parent, glm::vec2 position, glm::vec2 size) {
        RectTransform& rt = MakeElement(name, parent, position, size);
        rt.gameObject().AddComponent<Image>();
        return rt;
    }

    void Frame(float dt = 0.02f) { engine.Frame(dt); }

    // Each runs one frame with that pointer event.
    void Down(glm::vec2 at, int id = 1) { Send(id, at, true); }
    void MoveTo(glm::vec2 at, int id = 1) { Send(id, at, held_[id]); }
    void Up(glm::vec2 at, int id = 1) { Send(id, at, false); }
    void Tap(glm::vec2 at, int id = 1) {
        Down(at, id);
        Up(at, id);
    }

    Engine engine;
    UiSystem* ui = nullptr;
    glm::ivec2 screen{1080, 1920};
    glm::vec2 axes{0.0f};

private:
    void Send(int id, glm::vec2 at, bool down) {
        Pointer p;
        p.id = id;
        p.position = at;
        p.delta = last_.count(id) ? at - last_[id] : glm::vec2(0.0f);
        p.down = down;
        p.phase = down && !held_[id] ? PointerPhase::Began : !down ? PointerPhase::Ended : PointerPhase::Moved;
        last_[id] = at;
        held_[id] = down;
        if (!down && id != 0) last_.erase(id);
        queued_.push_back(p);
        Frame();
    }

    std::vector<Pointer> queued_;
    std::map<int, glm::vec2> last_;
    std::map<int, bool> held_;
};

}  // namespace vk::test
