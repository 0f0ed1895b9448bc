#pragma once
// A tap on an interface element as the mouse makes it, for tests that drive the shipped interface
// as a player would: the button goes down on the element's middle on one frame and comes up on the
// next.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace vk::test {

// `frame` runs one frame of the game.
template <class Frame>
void TapElement(const GameObject& element, Frame&& frame) {
    const RectTransform* rt = element.GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << element.Name() << " is not an interface element";
    glm::vec2 centre(0.0f);
    for (const glm::vec2& corner : rt->ScreenCorners()) centre += corner * 0.25f;
    for (bool down : {true, false}) {
        Input::InjectMouseButton(0, down, centre);
        frame();
    }
}

}  // namespace vk::test
