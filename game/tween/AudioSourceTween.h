#pragma once
// What the volume and pitch tweens of an audio source share: the source on the object, found
// when the component is made, and the origin, the source's own value read at the first use that
// needs it and fixed from then on.
#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class AudioSource;
}

namespace game {

class AudioSourceTween : public TweenBase<float, bool> {
public:
    // Authored through the settings (TweenSettings), all but triggerOutWhenInComplete and externalTimeIn/Out,
    // which it leaves at their defaults.

    using TweenBase::TimeIn;
    using TweenBase::SetTimeIn;
    using TweenBase::TimeOut;
    using TweenBase::SetTimeOut;

    void Awake() override;

protected:
    AudioSourceTween();
    virtual float Read(const vk::AudioSource& source) const = 0;
    virtual void Write(vk::AudioSource& source, float value) const = 0;
    void Apply(const float& v) override;

private:
    float originValue = 0.0f;
    bool originValueSetted = false;
    vk::Ref<vk::AudioSource> audioSource;
};

}  // namespace game
