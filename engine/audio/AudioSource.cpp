/*
 * Runs the playback clock of a sound emitter and ties emitters and listeners to the audio system
 * while they are enabled. Play, Stop and the position setters only change local state; the audio
 * system calls Advance to move that state on and later copies it to a voice. A change of playId_
 * is the signal that the voice must start again from time_. The system holds plain pointers to
 * these components, so each one unregisters when disabled or destroyed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace vk {

namespace {

// Slack for rounding: a position a hair short of the end, or of a whole sample frame, counts as
// having reached it.
constexpr double kTimeEpsilon = 1e-6;

void LogMissingSystem() {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) log::Error("Audio components need the audio system in the engine (vk::InstallAudio)");
}

}  // namespace

AudioSource::~AudioSource() { Detach(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // This also rewinds, so a start position has to be set after the clip.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// Infinity falls back to kMinPitch too, not just values that are not a number.
void AudioSource::SetPitch(float pitch) { pitch_ = std::isfinite(pitch) ? std::max(pitch, kMinPitch) : kMinPitch; }

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float distance) { minDistance_ = std::isnan(distance) ? 0.0f : std::max(distance, 0.0f); }

void AudioSource::SetMaxDistance(float distance) { maxDistance_ = std::isnan(distance) ? 0.0f : std::max(distance, 0.0f); }

void AudioSource::SetOutputGroup(std::string_view group) {
    // Until the source is enabled it has no system, so the name is checked against a mixer with
    // the standard groups.
    static const AudioMixer kStandard;
    const AudioMixer& mixer = system_ ? system_->Mixer() : kStandard;
    if (!mixer.HasGroup(group)) {
        log::Error("Unknown mixer group \"" + std::string(group) + "\" for " + DebugName() + "; using Master");
        group_ = AudioMixer::kMaster;
        return;
    }
    group_ = group;
}

void AudioSource::Play() { Begin(0.0f); }

void AudioSource::PlayDelayed(float delay) { Begin(delay); }

void AudioSource::Begin(float delay) {
    if (!IsActiveAndEnabled()) {
        log::Warning("Cannot play " + DebugName() + ": the source is not active");
        return;
    }
    if (!clip_) return;
    // Only a restart rewinds; a stopped source keeps the position that SetTime gave it.
    if (state_ != State::Stopped) time_ = 0.0;
    delay_ = delay > 0.0f ? delay : 0.0f;
    state_ = delay_ > 0.0f ? State::Delayed : State::Playing;
    paused_ = false;
    ++playId_;
}

void AudioSource::Pause() {
    if (state_ != State::Stopped) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    state_ = State::Stopped;
    paused_ = false;
    delay_ = 0.0f;
    time_ = 0.0;
}

void AudioSource::SetTime(float seconds) {
    const double length = clip_ ? clip_->Length() : 0.0;
    // Stays one frame short of the end, so that a jump never lands on it: in a 1 s clip at 44100
    // Hz the latest position is 44099 / 44100 s.
    time_ = (seconds > 0.0f && length > 0.0) ? std::min(double(seconds), length - 1.0 / clip_->Frequency()) : 0.0;
    time_ = std::max(time_, 0.0);
    // A delayed source has no voice yet and will start from time_ anyway, so only a playing one
    // needs the new id.
    if (state_ == State::Playing) ++playId_;
}

int AudioSource::TimeSamples() const { return clip_ ? int(time_ * clip_->Frequency() + kTimeEpsilon) : 0; }

void AudioSource::SetTimeSamples(int samples) {
    if (clip_) SetTime(float(double(samples) / clip_->Frequency()));
}

float AudioSource::MixedGain() const {
    const AudioSystem* system = system_ ? system_ : AudioSystem::Find();
    return volume_ * (system ? system->Mixer().ChainGain(group_) : 1.0f);
}

void AudioSource::Advance(float dt) {
    if (state_ == State::Stopped || paused_ || !clip_) return;
    double left = dt;
    if (state_ == State::Delayed) {
        if (left + kTimeEpsilon < delay_) {
            delay_ -= float(left);
            return;
        }
        // The part of the frame after the delay is played at once: with 0.04 s to wait and a frame
        // of 0.1 s, the clip moves on by 0.06 s times the pitch.
        left = std::max(0.0, left - delay_);
        delay_ = 0.0f;
        state_ = State::Playing;
    }
    time_ += left * pitch_;
    const double length = clip_->Length();
    if (time_ + kTimeEpsilon >= length) {
        // Whole passes are dropped in one step, however many the frame covered: 4.5 s in a 2 s
        // loop becomes 0.5 s. The outer max catches the tiny negative result that the slack can
        // cause.
        if (loop_ && length > 0.0) time_ = std::max(0.0, time_ - length * std::floor((time_ + kTimeEpsilon) / length));
        else Stop();
    }
}

void AudioSource::OnEnable() {
    system_ = AudioSystem::Find();
    if (!system_) {
        LogMissingSystem();
        return;
    }
    system_->Register(this);
}

void AudioSource::OnDisable() {
    Stop();
    Detach();
}

void AudioSource::Detach() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

AudioListener::~AudioListener() {
    if (system_) system_->Unregister(this);
}

void AudioListener::OnEnable() {
    system_ = AudioSystem::Find();
    if (!system_) {
        LogMissingSystem();
        return;
    }
    system_->Register(this);
}

void AudioListener::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

}  // namespace vk
