#pragma once
// Sound for the engine: the mixer, the clip library, the output device and the frame hooks that
// move every audio source on and mirror it onto the output.
//
// The app installs it once:
//   vk::InstallAudio(engine, {.output = headless ? vk::AudioOutput::None : vk::AudioOutput::Device,
//                             .clipFolder = content::DataDir() + "/sounds"});
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace vk {

class AudioDevice;

enum class AudioOutput {
    Device,     // the default output; silent when the machine has none (logged once)
    WaveFile,   // OpenAL's wave-file writer at AudioSettings::waveFile (tests; first device of the process only)
    None,       // no device at all (headless runs); sources still keep time
};

struct AudioSettings {
    AudioOutput output = AudioOutput::Device;
    std::string waveFile;
    // Folder of clips and sound recipes loaded into the library at start; empty for none.
    std::string clipFolder;
};

// How loud and from where a source is heard, relative to the listener. position is in OpenAL's
// axes (x right, y up, -z ahead), of length 1 or 0 (centred).
struct SpatialMix {
    float attenuation = 1.0f;
    glm::vec3 position{0.0f, 0.0f, -1.0f};
};
SpatialMix Spatialize(const glm::vec3& source, const glm::vec3& listener, const glm::quat& listenerRotation,
                      float spatialBlend, float minDistance, float maxDistance);

// What the output device is playing for one voice, read back from the device.
struct HeardVoice {
    enum class State { Stopped, Playing, Paused };
    State state = State::Stopped;
    float gain = 0.0f;
    float pitch = 1.0f;
    float offset = 0.0f;            // seconds into the clip
    glm::vec3 position{0.0f};       // relative to the listener, as in VoiceMix
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(const AudioSettings& settings = {});
    ~AudioSystem() override;

    // The current engine's audio system, or nullptr.
    static AudioSystem* Find();

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }
    AudioClipLibrary& Clips() { return clips_; }
    // True when sound reaches an OpenAL device.
    bool HasOutput() const { return device_ != nullptr; }
    // What the device plays for the source right now (tests); Stopped when the source has no
    // voice or there is no device.
    HeardVoice Heard(const AudioSource& source) const;

    void BeginFrame() override;
    void EndFrame() override;

private:
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* listener);
    void Unregister(AudioListener* listener);
    void Sync(AudioSource& source, const glm::vec3& listenerPosition, const glm::quat& listenerRotation);
    void ReleaseVoice(AudioSource& source);

    AudioMixer mixer_;
    AudioClipLibrary clips_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    bool noListenerLogged_ = false;
    friend class AudioSource;
    friend class AudioListener;
};

// Adds the audio system to the engine (once; a second call returns the first system).
AudioSystem& InstallAudio(Engine& engine, const AudioSettings& settings = {});

}  // namespace vk
