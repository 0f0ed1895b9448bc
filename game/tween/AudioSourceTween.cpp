/*
 * Apply turns each tween value into a final one with Mapped, then leaves the writing to the
 * derived class.
 */
#include "game/tween/AudioSourceTween.h"

#include "engine/audio/AudioSource.h"

namespace game {

AudioSourceTween::AudioSourceTween() : TweenBase({.startLatch = true}) {
    valueIn = 2.0f;
    valueOut = 1.0f;
}

void AudioSourceTween::Awake() { audioSource = GetComponent<vk::AudioSource>(); }

void AudioSourceTween::Apply(const float& v) {
    vk::AudioSource* source = audioSource.Get();
    if (!source) return;
    // The origin must be read before the first Write, or it would pick up an already tweened
    // value.
    if (UsesOrigin() && !originValueSetted) {
        originValue = Read(*source);
        originValueSetted = true;
    }
    Write(*source, Mapped(originValue, v));
}

}  // namespace game
