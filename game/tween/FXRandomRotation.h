#pragma once
// Turns the object to a random angle about each flagged world axis whenever it is enabled; the
// other angles stay.
#include "engine/core/Component.h"

namespace game {

class FXRandomRotation : public vk::Component {
public:
    bool x = true;
    bool y = true;
    bool z = true;

    void OnEnable() override;
};

}  // namespace game
