#pragma once
// Volume of the audio source on the object (the source keeps it within 0..1).
#include "game/tween/AudioSourceTween.h"

namespace game {

class TweenAudioVolume : public AudioSourceTween {
protected:
    float Read(const vk::AudioSource& source) const override;
    void Write(vk::AudioSource& source, float value) const override;
};

}  // namespace game
