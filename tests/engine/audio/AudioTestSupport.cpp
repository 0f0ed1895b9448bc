/*
 * Builds test input in memory and measures decoded output. WavBytes splits samples into bytes and
 * passes them to WavFile, which puts a complete header in front, so decoder tests need no sound
 * files on disk. Loudest reads a finished clip back and reduces it to one number.
 */
#include "AudioTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace vk::test {

std::shared_ptr<AudioClip> ToneClip(float seconds, int rate) {
    // The fraction of a sample is cut off: 0.5 s at 8000 gives 4000 samples.
    std::vector<int16_t> samples(size_t(seconds * float(rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(16000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / rate));
    return std::make_shared<AudioClip>("tone", 1, rate, std::move(samples));
}

std::vector<uint8_t> WavFile(uint16_t format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                             bool extensible) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i])); };
    const uint32_t fmtSize = extensible ? 40 : 16;
    // The RIFF size leaves out its own tag and size field: with a 16-byte format chunk and 6 data
    // bytes it is 42 in a 50-byte file.
    tag("RIFF"); u32(4 + 8 + fmtSize + 8 + uint32_t(data.size())); tag("WAVE");
    tag("fmt "); u32(fmtSize); u16(extensible ? 0xFFFE : format); u16(uint32_t(channels)); u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8)); u16(uint32_t(channels * bits / 8)); u16(uint32_t(bits));
    if (extensible) {
        // 22 more bytes follow, then the valid bits and the speaker mask: 4 is front centre, 3 is
        // front left plus right.
        u16(22); u16(uint32_t(bits)); u32(channels == 1 ? 4u : 3u);
        u16(format);   // sub-format GUID: the tag, then the fixed tail
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        for (uint8_t t : tail) b.push_back(t);
    }
    tag("data"); u32(uint32_t(data.size()));
    for (uint8_t d : data) b.push_back(d);
    return b;
}

std::vector<uint8_t> WavBytes(int channels, int rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> data;
    for (int16_t s : samples) {
        data.push_back(uint8_t(uint16_t(s)));
        data.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return WavFile(1, channels, rate, 16, data);
}

int Loudest(const AudioClip& clip, int fromFrame) {
    int loudest = 0;
    auto data = clip.Data();
    // Frames become sample indices here; a start past the end gives 0.
    for (size_t i = size_t(fromFrame) * size_t(clip.Channels()); i < data.size(); ++i)
        loudest = std::max(loudest, std::abs(int(data[i])));
    return loudest;
}

}  // namespace vk::test
