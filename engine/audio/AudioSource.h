#pragma once
// A sound emitter on a scene object. It keeps its own playback state (playing, start delay,
// pause, position in the clip) and advances it in real time every frame, so the game sees the
// same behaviour with an audio device, on a machine without one and in headless runs; the audio
// system mirrors that state onto the output. Time scale does not slow sound down.
//
// Needs the audio system (InstallAudio) in the engine. Stereo clips play as they are; only
// mono clips are placed in space.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace vk {

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.01f;

    ~AudioSource() override;

    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    // Clamped to 0..1 (not a number reads as 0).
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Playback speed factor, kept at kMinPitch or above.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // 0: heard the same everywhere; 1: placed in space, fading with distance. Clamped to 0..1.
    void SetSpatialBlend(float blend);
    float SpatialBlend() const { return spatialBlend_; }
    // Full volume up to the minimum distance, then falling as min / distance, which stops
    // falling at the maximum distance.
    void SetMinDistance(float distance);
    float MinDistance() const { return minDistance_; }
    void SetMaxDistance(float distance);
    float MaxDistance() const { return maxDistance_; }

    // Mixer group by name (AudioMixer::kSoundFx ...); an unknown name is logged and the source
    // goes to Master.
    void SetOutputGroup(std::string_view group);
    const std::string& OutputGroup() const { return group_; }

    // Starts from the set position (0 unless SetTime/SetTimeSamples moved it while stopped);
    // a source that is already playing or paused starts over from the beginning. Does nothing
    // without a clip or while the component or its object is inactive (logged).
    void Play();
    // As Play, but the sound starts after delay seconds; the source counts as playing meanwhile.
    void PlayDelayed(float delay);
    // Pause keeps the position (and what is left of a start delay); UnPause goes on from there.
    void Pause();
    void UnPause();
    // Stops and rewinds to the start.
    void Stop();
    // True from Play or PlayDelayed until the end of a non-looping clip or Stop, except while paused.
    bool IsPlaying() const { return state_ != State::Stopped && !paused_; }
    bool IsPaused() const { return state_ != State::Stopped && paused_; }
    // Seconds of start delay still to wait.
    float DelayLeft() const { return state_ == State::Delayed ? delay_ : 0.0f; }

    // Position in the clip, in seconds and in sample frames. Setting it while playing jumps there.
    float Time() const { return float(time_); }
    void SetTime(float seconds);
    int TimeSamples() const;
    void SetTimeSamples(int samples);

    // Volume times the mixer chain of the output group (before the distance fade).
    float MixedGain() const;

    // The output's voice while the sound is audible, 0 otherwise (tests inspect it).
    unsigned VoiceHandle() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Delayed, Playing };

    void Begin(float delay);
    // Moves the playback on by dt seconds of real time.
    void Advance(float dt);
    void Detach();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    std::string group_{AudioMixer::kMaster};

    State state_ = State::Stopped;
    bool paused_ = false;
    float delay_ = 0.0f;
    double time_ = 0.0;
    unsigned playId_ = 0;   // grows on every start and jump; the output restarts its voice to match

    AudioSystem* system_ = nullptr;
    unsigned voice_ = 0;
    unsigned voicePlayId_ = 0;
    bool voicePaused_ = false;
    unsigned failedPlayId_ = 0;   // the output could not play this start; not tried again
    friend class AudioSystem;
};

// Where sound is heard from: put it on the camera. With several, the one enabled last is used.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* system_ = nullptr;
    friend class AudioSystem;
};

}  // namespace vk
