/*
 * Connects the shared audio source tween to the pitch getter and setter.
 */
#include "game/tween/TweenAudioPitch.h"

#include "engine/audio/AudioSource.h"

namespace game {

float TweenAudioPitch::Read(const vk::AudioSource& source) const { return source.Pitch(); }
void TweenAudioPitch::Write(vk::AudioSource& source, float value) const { source.SetPitch(value); }

}  // namespace game
