/*
 * Keeps the OpenAL output in step with the sound sources in the scene. Each source owns its
 * playback state; BeginFrame moves those states on in real time, and EndFrame hands the listener's
 * pose and each source to Sync, which acquires, starts, updates, pauses or releases voices to
 * match. State flows only from source to voice, so with no device the sources still keep time and
 * only the mirroring is skipped. The source and listener lists hold plain pointers, so an object
 * must unregister before it dies.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vk {

SpatialMix Spatialize(const glm::vec3& source, const glm::vec3& listener, const glm::quat& listenerRotation,
                      float spatialBlend, float minDistance, float maxDistance) {
    // The inverse rotation turns the world offset into the listener's own axes, so turning the
    // listener moves the sound around it.
    const glm::vec3 local = glm::inverse(listenerRotation) * (source - listener);   // x right, y up, z ahead
    const float distance = glm::length(local);
    // The floor keeps a minimum distance of 0 from silencing everything, and farthest is never
    // below nearest, so fade cannot exceed 1. With distances 1 and 500, a source 4 away gets 0.25
    // and one 1000 away gets 1/500 = 0.002.
    const float nearest = std::max(minDistance, 0.01f);
    const float farthest = std::max(maxDistance, nearest);
    const float fade = distance <= nearest ? 1.0f : nearest / std::min(distance, farthest);

    const glm::vec3 ahead(0.0f, 0.0f, 1.0f);
    const glm::vec3 direction = distance > 1e-4f ? local / distance : ahead;
    // Blend 0 gives straight ahead and blend 1 the true direction. A source directly behind at
    // blend 0.5 cancels to a zero vector, which cannot be normalised, so it is heard centred.
    const glm::vec3 blended = ahead + (direction - ahead) * spatialBlend;
    const float length = glm::length(blended);
    const glm::vec3 heard = length > 1e-4f ? blended / length : glm::vec3(0.0f);

    SpatialMix mix;
    mix.attenuation = 1.0f + (fade - 1.0f) * spatialBlend;
    mix.position = {heard.x, heard.y, -heard.z};
    return mix;
}

AudioSystem::AudioSystem(const AudioSettings& settings) {
    switch (settings.output) {
        case AudioOutput::Device: device_ = AudioDevice::OpenDefault(); break;
        case AudioOutput::WaveFile: device_ = AudioDevice::OpenWaveFile(settings.waveFile); break;
        case AudioOutput::None: break;
    }
    if (!settings.clipFolder.empty()) clips_.LoadFolder(settings.clipFolder);
}

// Runs before the members are destroyed, so device_ can still take the voices back. Clearing
// system_ keeps surviving sources and listeners from pointing at a dead system.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        ReleaseVoice(*s);
        s->system_ = nullptr;
    }
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

HeardVoice AudioSystem::Heard(const AudioSource& source) const {
    if (!device_ || !source.VoiceHandle()) return {};
    return device_->ReadVoice(source.VoiceHandle());
}

AudioSystem* AudioSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Register(AudioSource* source) {
    // A duplicate entry would advance the source twice per frame.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    ReleaseVoice(*source);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::Register(AudioListener* listener) {
    // Registering again moves the listener to the back, the place EndFrame reads.
    Unregister(listener);
    listeners_.push_back(listener);
}

void AudioSystem::Unregister(AudioListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void AudioSystem::ReleaseVoice(AudioSource& source) {
    if (!source.voice_) return;
    if (device_) {
        device_->MakeCurrent();
        device_->ReleaseVoice(source.voice_);
    }
    source.voice_ = 0;
}

void AudioSystem::BeginFrame() {
    const float dt = Time::UnscaledDeltaTime();
    for (AudioSource* s : sources_) s->Advance(dt);
}

void AudioSystem::EndFrame() {
    if (!device_) return;
    device_->MakeCurrent();
    glm::vec3 listenerPosition(0.0f);
    glm::quat listenerRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (!listeners_.empty()) {
        const Transform& t = listeners_.back()->transform();
        listenerPosition = t.Position();
        listenerRotation = t.Rotation();
    }
    for (AudioSource* s : sources_) Sync(*s, listenerPosition, listenerRotation);
}

void AudioSystem::Sync(AudioSource& s, const glm::vec3& listenerPosition, const glm::quat& listenerRotation) {
    // Audible means past its start delay; a paused sound keeps its voice, paused.
    if (s.state_ != AudioSource::State::Playing || !s.clip_) {
        ReleaseVoice(s);
        return;
    }
    // A failed start stays silent until a new start or jump changes playId_, instead of retrying
    // each frame.
    if (s.failedPlayId_ == s.playId_) return;
    if (listeners_.empty() && s.spatialBlend_ > 0.0f && !noListenerLogged_) {
        noListenerLogged_ = true;
        log::Warning("No audio listener in the scene; sounds are placed as heard from the origin");
    }
    const SpatialMix spatial = Spatialize(s.transform().Position(), listenerPosition, listenerRotation,
                                          s.spatialBlend_, s.minDistance_, s.maxDistance_);
    VoiceMix mix;
    mix.gain = s.MixedGain() * spatial.attenuation;
    mix.pitch = s.pitch_;
    mix.loop = s.loop_;
    mix.position = spatial.position;

    const bool fresh = s.voice_ == 0;
    if (fresh) s.voice_ = device_->AcquireVoice();
    // With no voice to spare the source tries again next frame and, since it kept time, joins in
    // at its current position.
    if (!s.voice_) return;
    if (fresh || s.voicePlayId_ != s.playId_) {
        if (!device_->StartVoice(s.voice_, s.clip_, float(s.time_), mix)) {
            s.failedPlayId_ = s.playId_;
            ReleaseVoice(s);
            return;
        }
        s.voicePlayId_ = s.playId_;
        // A freshly started voice is running, so a source that is already paused gets its pause
        // just below.
        s.voicePaused_ = false;
    } else {
        device_->UpdateVoice(s.voice_, mix);
    }
    if (s.paused_ != s.voicePaused_) {
        if (s.paused_) device_->PauseVoice(s.voice_);
        else device_->ResumeVoice(s.voice_);
        s.voicePaused_ = s.paused_;
    }
}

AudioSystem& InstallAudio(Engine& engine, const AudioSettings& settings) {
    if (AudioSystem* existing = engine.GetSystem<AudioSystem>()) {
        log::Warning("The audio system is already installed");
        return *existing;
    }
    return engine.AddSystem<AudioSystem>(settings);
}

}  // namespace vk
