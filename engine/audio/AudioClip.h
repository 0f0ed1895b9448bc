#pragma once
// A sound in memory: 16-bit PCM frames, interleaved by channel, at a sample rate. Clips are
// immutable once made and shared between sources with shared_ptr.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vk {

class AudioClip {
public:
    // Frames are interleaved: samples.size() must be a multiple of channels.
    AudioClip(std::string name, int channels, int rate, std::vector<int16_t> samples);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return rate_; }
    // Frames (samples per channel).
    int Samples() const { return int(samples_.size() / size_t(channels_)); }
    float Length() const { return rate_ > 0 ? float(Samples()) / float(rate_) : 0.0f; }
    std::span<const int16_t> Data() const { return samples_; }

    // Decoders. Each returns nullptr and logs an error naming the clip when the data is not a
    // readable file of its kind. WAV: PCM of 8, 16, 24 or 32 bits, or 32-bit float, plain or
    // extensible header. OGG: Vorbis.
    static std::shared_ptr<AudioClip> FromWav(const std::string& name, std::span<const uint8_t> bytes);
    static std::shared_ptr<AudioClip> FromOgg(const std::string& name, std::span<const uint8_t> bytes);
    // Reads a .wav or .ogg file; the clip is named after the file without its extension.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

private:
    std::string name_;
    int channels_;
    int rate_;
    std::vector<int16_t> samples_;
};

}  // namespace vk
