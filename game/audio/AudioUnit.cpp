#include "game/audio/AudioUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/Random.h"
#include "game/audio/AudioManager.h"

namespace game {

vk::AudioSource& AudioUnit::GetAudioSource() {
    if (vk::AudioSource* s = audioSource.Get()) return *s;
    vk::AudioSource* s = GetComponent<vk::AudioSource>();
    if (!s) s = &gameObject().AddComponent<vk::AudioSource>();
    audioSource = s;
    return *s;
}

void AudioUnit::SetAudioData(std::shared_ptr<const AudioData> value) {
    audioData = std::move(value);
    if (!audioData) return;
    vk::AudioSource& source = GetAudioSource();
    dataVolume = audioData->Volume();
    dataPitch = audioData->Pitch();
    source.SetClip(audioData->Clip());
    source.SetPitch(pitch * dataPitch);
    source.SetLoop(audioData->loop);
    source.SetSpatialBlend(audioData->spatialBlend);
    source.SetOutputGroup(audioData->mixerGroup.empty() ? vk::AudioMixer::kMaster : audioData->mixerGroup);
    int start = 0;
    if (audioData->randomStartPos && source.Clip())
        start = int(std::floor(vk::Random::Global().Value() * float(source.Clip()->Samples())));
    source.SetTimeSamples(start);
    if (audioData->fade.x > 0.0f) fadeVolumeMultiplier = 0.0f;
}

void AudioUnit::ApplyVolume() { GetAudioSource().SetVolume(volume * dataVolume * fadeVolumeMultiplier); }

void AudioUnit::SetVolume(float value) {
    volume = value;
    ApplyVolume();
}

void AudioUnit::SetPitch(float value) {
    pitch = value;
    GetAudioSource().SetPitch(dataPitch * value);
}

void AudioUnit::SetIsPaused(bool value) {
    if (value == isPaused) return;
    isPaused = value;
    if (value) GetAudioSource().Pause();
    else GetAudioSource().UnPause();
}

glm::vec3 AudioUnit::Position() const { return transform().Position(); }

void AudioUnit::SetPosition(const glm::vec3& value) { transform().SetPosition(value); }

bool AudioUnit::IsPlaying() { return GetAudioSource().IsPlaying(); }

void AudioUnit::SetIsPlaying(bool value) {
    vk::AudioSource& source = GetAudioSource();
    if (value) {
        if (!audioData) return;
        playingTimer = 0.0f;
        // A fade-in rises from silence.
        fadeVolumeMultiplier = audioData->fade.x > 0.0f ? 0.0f : 1.0f;
        ApplyVolume();
        curDelay = audioData->Delay();
        source.SetEnabled(true);
        source.PlayDelayed(curDelay);
        started = true;
        return;
    }
    // Only a sound under way fades out; anything else is over at once.
    if (started && audioData && audioData->fade.y > 0.0f) {
        fadingOutTimer = 0.0f;
        isFadingOut = true;
        return;
    }
    Finish();
    source.Stop();
}

void AudioUnit::Update() {
    if (!audioData) return;
    vk::AudioSource& source = GetAudioSource();
    const float dt = vk::Time::UnscaledDeltaTime();
    const glm::vec2 fade = audioData->fade;

    if (source.IsPlaying()) {
        playingTimer += dt;
        if (vk::Transform* t = target.Get()) transform().SetPosition(t->Position());
        // The fade-in counts from the play call, so a start delay eats into it; it ends at the
        // unit's full volume. A fade-out takes over from it.
        if (fade.x > 0.0f && !isFadingOut && fadeVolumeMultiplier < 1.0f) {
            fadeVolumeMultiplier = std::min(playingTimer / fade.x, 1.0f);
            ApplyVolume();
        }
    }
    // The fade-out starts fade.y seconds before the clip's end.
    if (fade.y > 0.0f && !audioData->loop && source.Clip() && fade.y >= source.Clip()->Length() - source.Time())
        isFadingOut = true;
    if (source.IsPlaying() && isFadingOut && fade.y > 0.0f) {
        fadingOutTimer += dt;
        fadeVolumeMultiplier = (fade.y - fadingOutTimer) / fade.y;
        ApplyVolume();
        if (fadingOutTimer >= fade.y) {
            fadingOutTimer = 0.0f;
            isFadingOut = false;
            Finish();
            source.Stop();
            return;
        }
    }
    // The source has come to the end of its clip (at whatever pitch), or was stopped or never
    // started for want of a clip.
    if (started && !source.IsPlaying() && !source.IsPaused()) Finish();
}

void AudioUnit::Finish() {
    // Everything of this playing goes: the unit is handed out again as new.
    started = false;
    curDelay = 0.0f;
    playingTimer = 0.0f;
    fadingOutTimer = 0.0f;
    isFadingOut = false;
    dataPitch = 1.0f;
    target = nullptr;
    id = -1;
    volume = 1.0f;
    dataVolume = 1.0f;
    fadeVolumeMultiplier = 1.0f;
    pitch = 1.0f;
    // A unit handed out again must not believe its new sound is paused.
    isPaused = false;
    GetAudioSource().SetEnabled(false);
    AudioManager::Instance().ReleaseAudioUnit(*this);
}

}  // namespace game
