#pragma once
// The OpenAL output: a device, its context, one buffer per clip in use and voices (OpenAL
// sources) that play them. Everything that talks to OpenAL lives here.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <AL/alc.h>
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

namespace vk {

// How a voice sounds right now. position is relative to the listener in OpenAL's axes
// (x right, y up, -z ahead); the distance fade is already in gain.
struct VoiceMix {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    glm::vec3 position{0.0f, 0.0f, -1.0f};
};

struct HeardVoice;

class AudioDevice {
public:
    // The system's default output. nullptr when there is none (logged once per process).
    static std::unique_ptr<AudioDevice> OpenDefault();
    // OpenAL's wave-file writer. OpenAL reads its configuration once per process, so this only
    // works before any other device has been opened; otherwise (and on failure) nullptr, logged.
    static std::unique_ptr<AudioDevice> OpenWaveFile(const std::string& path);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& Name() const { return name_; }
    void MakeCurrent();

    // 0 when OpenAL has no voice to give (logged once per device).
    unsigned AcquireVoice();
    void ReleaseVoice(unsigned voice);
    // Plays clip from offset seconds. False when the clip cannot be uploaded.
    bool StartVoice(unsigned voice, const std::shared_ptr<const AudioClip>& clip, float offset, const VoiceMix& mix);
    void UpdateVoice(unsigned voice, const VoiceMix& mix);
    void PauseVoice(unsigned voice);
    void ResumeVoice(unsigned voice);
    HeardVoice ReadVoice(unsigned voice) const;

private:
    AudioDevice(ALCdevice* device, ALCcontext* context, std::string name);
    static std::unique_ptr<AudioDevice> Open(const char* what);
    unsigned Buffer(const std::shared_ptr<const AudioClip>& clip);
    void DropUnusedBuffers();

    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::map<const AudioClip*, CachedBuffer> buffers_;
    std::vector<unsigned> orphans_;   // buffers of dead clips, deleted once no voice holds them
    std::vector<unsigned> freeVoices_;
    std::vector<unsigned> allVoices_;
    bool voiceLimitLogged_ = false;
};

}  // namespace vk
