/*
 * Opens an OpenAL output and plays clips on it through voices, which are OpenAL sources handled as
 * plain ids with 0 meaning none. A voice is acquired, started with a clip and a mix, updated or
 * read while it sounds, then released for reuse. Sample data is uploaded when a clip is first
 * started and cached by clip address, without keeping the clip alive. Opening a device makes its
 * context current; the voice and buffer calls act on whichever context is current, so with several
 * devices MakeCurrent must come first.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace vk {

namespace {

// OpenAL picks its backend and reads its configuration on the first device opened in the process.
std::atomic<bool> g_openalUsed{false};
// Keeps the missing-device warning to one per process, however often opening is tried.
std::atomic<bool> g_noDeviceLogged{false};

// Sets an environment variable for the lifetime of the object, then puts the old value back.
class ScopedEnv {
public:
    // Keeps the name pointer without copying it, so the name must outlive the object; a string
    // literal does. old_ stays empty when the variable was unset, which differs from set to an
    // empty value.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, std::string name)
    : device_(device), context_(context), name_(std::move(name)) {}

std::unique_ptr<AudioDevice> AudioDevice::Open(const char* what) {
    // Set before the open is tried, since even a failed attempt may already have made OpenAL read
    // its configuration.
    g_openalUsed = true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        log::Error(std::string("Cannot create an audio context on the ") + what);
        alcCloseDevice(device);
        return nullptr;
    }
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    std::unique_ptr<AudioDevice> out(new AudioDevice(device, context, name ? name : what));
    out->MakeCurrent();
    alDistanceModel(AL_NONE);   // sources fade with distance by the engine's own rule
    return out;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    auto device = Open("default output");
    if (!device && !g_noDeviceLogged.exchange(true))
        log::Warning("No audio output device; sound is silent, sources still keep time");
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenWaveFile(const std::string& path) {
    // Once OpenAL has read its configuration, the file written below would have no effect.
    if (g_openalUsed) {
        log::Error("The wave-file audio output must be opened before any other audio device in the process");
        return nullptr;
    }
    // The path goes unquoted into a line of the configuration file, where a line break would end
    // the value and # would start a comment.
    if (path.empty() || path.find_first_of("\r\n#") != std::string::npos) {
        log::Error("Unusable path for the wave-file audio output: \"" + path + "\"");
        return nullptr;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path conf = fs::temp_directory_path(ec) / ("varkoth-openal-" + std::to_string(getpid()) + ".conf");
    {
        std::ofstream out(conf);
        out << "[general]\ndrivers = wave\ndither = false\n[wave]\nfile = " << path << "\n";
        if (!out) {
            log::Error("Cannot write the audio configuration " + conf.string());
            return nullptr;
        }
    }
    std::unique_ptr<AudioDevice> device;
    {
        ScopedEnv confEnv("ALSOFT_CONF", conf.string());
        ScopedEnv driversEnv("ALSOFT_DRIVERS", "wave");
        device = Open("wave-file output");
    }
    // Removed only after Open, which is when OpenAL reads it.
    fs::remove(conf, ec);
    if (!device) log::Error("Cannot open the wave-file audio output " + path);
    return device;
}

// Sources go before buffers, because a buffer attached to a source cannot be deleted. allVoices_
// also holds the ids waiting in freeVoices_, so each source is deleted once. The context is
// released as current before it is destroyed.
AudioDevice::~AudioDevice() {
    MakeCurrent();
    for (unsigned v : allVoices_) {
        ALuint id = v;
        alSourceStop(id);
        alDeleteSources(1, &id);
    }
    for (auto& [clip, cached] : buffers_) {
        ALuint id = cached.buffer;
        alDeleteBuffers(1, &id);
    }
    for (unsigned b : orphans_) {
        ALuint id = b;
        alDeleteBuffers(1, &id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AudioDevice::MakeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Reuses the voice released last before asking OpenAL for a new one. A reused voice keeps its old
// gain, pitch and position until UpdateVoice sets them. Returns 0 when no source can be made.
unsigned AudioDevice::AcquireVoice() {
    if (!freeVoices_.empty()) {
        unsigned v = freeVoices_.back();
        freeVoices_.pop_back();
        return v;
    }
    // Clears any earlier error, so that the check below sees only this call's.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        if (!voiceLimitLogged_) log::Warning("The audio output has no more voices; some sounds are not heard");
        voiceLimitLogged_ = true;
        return 0;
    }
    // Positions are relative to the listener, so a mix's position must be given in the listener's
    // space. This is set once and lasts through reuse.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    allVoices_.push_back(id);
    return id;
}

void AudioDevice::ReleaseVoice(unsigned voice) {
    if (!voice) return;
    alSourceStop(voice);
    // Detaching the buffer lets DropUnusedBuffers delete it once its clip is gone.
    alSourcei(voice, AL_BUFFER, 0);
    freeVoices_.push_back(voice);
}

// Returns the clip's buffer, uploading it on first use, or 0 on failure. Failures are not cached,
// so each new start tries and logs again.
unsigned AudioDevice::Buffer(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        // The address alone is not proof: a new clip may sit where a freed one was. The weak
        // reference then no longer locks to this clip, and the entry is replaced.
        if (it->second.clip.lock() == clip) return it->second.buffer;
        orphans_.push_back(it->second.buffer);   // a dead clip's buffer under a reused address
        buffers_.erase(it);
    }
    if (clip->Channels() > 2 || clip->Samples() == 0) {
        log::Error("Audio clip \"" + clip->Name() + "\" cannot be played: " +
                   (clip->Samples() == 0 ? std::string("it is empty") : std::to_string(clip->Channels()) + " channels"));
        return 0;
    }
    DropUnusedBuffers();
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto data = clip->Data();
    // The size is in bytes: one second of stereo at 44100 Hz is 44100 * 2 channels * 2 bytes =
    // 176400.
    alBufferData(id, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.data(),
                 ALsizei(data.size_bytes()), clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
        log::Error("Cannot upload audio clip \"" + clip->Name() + "\"");
        if (id) alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = {clip, id};
    return id;
}

// Runs before each new upload. If a clip is freed while a voice still holds its buffer, the buffer
// moves to orphans_ and its deletion fails; after ReleaseVoice detaches it, the next upload's pass
// deletes it.
void AudioDevice::DropUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            orphans_.push_back(it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    // A buffer still attached to a voice refuses deletion; it is tried again next time.
    std::vector<unsigned> kept;
    for (unsigned b : orphans_) {
        alGetError();
        ALuint id = b;
        alDeleteBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) kept.push_back(b);
    }
    orphans_.swap(kept);
}

bool AudioDevice::StartVoice(unsigned voice, const std::shared_ptr<const AudioClip>& clip, float offset,
                             const VoiceMix& mix) {
    // Looked up before the voice is touched, so a clip that cannot play leaves the voice as it
    // was.
    const unsigned buffer = clip ? Buffer(clip) : 0;
    if (!buffer) return false;
    // OpenAL refuses to change the buffer of a playing or paused source, hence the stop first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, ALint(buffer));
    UpdateVoice(voice, mix);
    // Set while stopped, the offset in seconds takes effect when play starts, so the sound begins
    // there.
    alSourcef(voice, AL_SEC_OFFSET, offset);
    alSourcePlay(voice);
    return true;
}

void AudioDevice::UpdateVoice(unsigned voice, const VoiceMix& mix) {
    alSourcef(voice, AL_GAIN, mix.gain);
    alSourcef(voice, AL_PITCH, mix.pitch);
    alSourcei(voice, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    alSource3f(voice, AL_POSITION, mix.position.x, mix.position.y, mix.position.z);
}

void AudioDevice::PauseVoice(unsigned voice) { alSourcePause(voice); }

void AudioDevice::ResumeVoice(unsigned voice) {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // Playing a source that already plays would restart it from the beginning, and one that has
    // ended would sound again.
    if (state == AL_PAUSED) alSourcePlay(voice);
}

HeardVoice AudioDevice::ReadVoice(unsigned voice) const {
    HeardVoice heard;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // A source that has never been played also reads as Stopped.
    heard.state = state == AL_PLAYING  ? HeardVoice::State::Playing
                  : state == AL_PAUSED ? HeardVoice::State::Paused
                                       : HeardVoice::State::Stopped;
    alGetSourcef(voice, AL_GAIN, &heard.gain);
    alGetSourcef(voice, AL_PITCH, &heard.pitch);
    alGetSourcef(voice, AL_SEC_OFFSET, &heard.offset);
    alGetSource3f(voice, AL_POSITION, &heard.position.x, &heard.position.y, &heard.position.z);
    return heard;
}

}  // namespace vk
