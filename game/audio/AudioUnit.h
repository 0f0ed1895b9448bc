#pragma once
// One playing of a sound: a pooled scene object with one audio source. Given a description it
// draws its own clip, volume, pitch and start delay, follows a target if it has one, runs the
// fades and hands itself back to the audio service when the sound is over.
//
// The source's volume is always volume × dataVolume × fadeVolumeMultiplier and its pitch
// pitch × dataPitch. Fades count in real time, as the sound itself plays: a pause of the game
// neither freezes a fade nor holds a finished unit back.
#include <memory>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/audio/AudioData.h"
#include "game/core/TransformRef.h"

namespace game {

class AudioUnit : public vk::Component {
public:
    static constexpr const char* kTemplateName = "SYS Audio Unit";

    // Identifier slot for the caller; -1 again once the unit is released.
    int id = -1;

    // Sets the unit up for a sound (clip, draws, source settings); the sound being played.
    void SetAudioData(std::shared_ptr<const AudioData> value);
    const std::shared_ptr<const AudioData>& GetAudioData() const { return audioData; }
    // The audio source on the unit's object (added when missing).
    vk::AudioSource& GetAudioSource();

    // A transform the unit follows every frame while playing.
    vk::Transform* Target() const { return target.Get(); }
    void SetTarget(vk::Transform* value) { target = value; }

    // The caller's volume and pitch factors.
    float Volume() const { return volume; }
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    void SetPitch(float value);

    bool IsPaused() const { return isPaused; }
    void SetIsPaused(bool value);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& value);

    // Whether the source is playing (a start delay counts as playing, a pause does not).
    bool IsPlaying();
    // true starts the sound; false stops it, through its fade-out when it has one.
    void SetIsPlaying(bool value);
    void Play() { SetIsPlaying(true); }
    void Stop() { SetIsPlaying(false); }

    // What the unit drew and where its fades stand.
    float DataVolume() const { return dataVolume; }
    float DataPitch() const { return dataPitch; }
    float FadeVolumeMultiplier() const { return fadeVolumeMultiplier; }
    float CurDelay() const { return curDelay; }
    bool IsFadingOut() const { return isFadingOut; }

    void Update() override;

private:
    void ApplyVolume();
    // Resets the unit and hands it back to the audio service.
    void Finish();

    std::shared_ptr<const AudioData> audioData;
    vk::Ref<vk::AudioSource> audioSource;
    TransformRef target;
    float volume = 1.0f;
    float dataVolume = 1.0f;
    float fadeVolumeMultiplier = 1.0f;
    float pitch = 1.0f;
    float dataPitch = 1.0f;
    bool isPaused = false;
    float playingTimer = 0.0f;
    float fadingOutTimer = 0.0f;
    bool isFadingOut = false;
    float curDelay = 0.0f;
    // Started and not yet finished: the unit finishes once its source has come to its end.
    bool started = false;
};

}  // namespace game
