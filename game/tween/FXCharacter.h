#pragma once
// Marks the animated character of an effect template and holds its animator.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class Animator;
}

namespace game {

class FXCharacter : public vk::Component {
public:
    vk::Ref<vk::Animator> animator;
};

}  // namespace game
