#pragma once
// One shader property of the renderer on the object, written through its property block so the
// renderer keeps sharing its material. Values that other code sets on the block meanwhile stay.
// A Float property takes the value's first component; Color and Vector properties take all four,
// both through the block's colour setter.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/tween/TweenBase.h"

namespace vk {
class MeshRenderer;
}

namespace game {

class TweenMPB : public TweenBase<glm::vec4> {
public:
    enum class ValueType { Float = 0, Color = 1, Vector = 2 };

    TweenMPB();

    ValueType valueType = ValueType::Float;
    std::string valueName;
    // Authored through the settings (TweenSettings), all but relative and multiplier, which it leaves at
    // their defaults.

    using TweenBase::TimeIn;
    using TweenBase::SetTimeIn;
    using TweenBase::TimeOut;
    using TweenBase::SetTimeOut;

    void Awake() override;

protected:
    void Apply(const glm::vec4& v) override;

private:
    vk::Ref<vk::MeshRenderer> renderer;
    vk::MaterialPropertyBlock mpb;
};

}  // namespace game
