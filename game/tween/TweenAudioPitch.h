#pragma once
// Pitch of the audio source on the object.
#include "game/tween/AudioSourceTween.h"

namespace game {

class TweenAudioPitch : public AudioSourceTween {
protected:
    float Read(const vk::AudioSource& source) const override;
    void Write(vk::AudioSource& source, float value) const override;
};

}  // namespace game
