/*
 * Connects the shared audio source tween to the volume getter and setter.
 */
#include "game/tween/TweenAudioVolume.h"

#include "engine/audio/AudioSource.h"

namespace game {

float TweenAudioVolume::Read(const vk::AudioSource& source) const { return source.Volume(); }
void TweenAudioVolume::Write(vk::AudioSource& source, float value) const { source.SetVolume(value); }

}  // namespace game
