/*
 * Turns WAV and Ogg Vorbis bytes into clips of interleaved 16-bit samples. Load picks the decoder
 * by file extension and hands it the whole file in memory. FromWav walks the RIFF chunks and
 * converts the samples itself, while FromOgg leaves decoding to stb_vorbis. Both build a clip only
 * after their checks pass; otherwise the reason is logged and the caller gets nullptr.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"

namespace vk {

// Channels and rate are raised to at least 1, so the divisions in Samples and Length have a valid
// divisor.
AudioClip::AudioClip(std::string name, int channels, int rate, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(std::max(1, channels)), rate_(std::max(1, rate)), samples_(std::move(samples)) {
    // Cuts a trailing partial frame: 7 samples in stereo become 6.
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Building values from single bytes works at unaligned addresses and on hosts of either byte
// order.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

int16_t FromFloat(float v) {
    // Only NaN differs from itself. It must be caught here, because clamp would let it through to
    // lround.
    if (!(v == v)) return 0;
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767.
    return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& kind, const std::string& why) {
    log::Error("Audio clip \"" + name + "\": not a readable " + kind + " file (" + why + ")");
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return Fail(name, "WAV", "no RIFF/WAVE header");

    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // pos stands on a chunk header of a four-byte id and a four-byte size. Requiring 8 bytes up
    // front keeps the header reads in bounds and avail from wrapping below zero.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint8_t* chunk = b.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Offsets below count from the chunk header, so the body starts at 8. The last basic
            // field ends at 24, exactly the 16 body bytes demanded here.
            if (size < 16 || size > avail) return Fail(name, "WAV", "short format chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                if (size < 40) return Fail(name, "WAV", "short extensible format chunk");
                format = U16(chunk + 32);   // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = std::min(size, avail);   // a writer that died early leaves a short data chunk
            // The walk ends at the first data chunk, so the format chunk has to come before it.
            break;
        }
        if (size > avail) break;
        // Chunks are padded to an even length that the size field leaves out: a body of 5 bytes
        // advances by 6.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return Fail(name, "WAV", "no format chunk");
    if (!data) return Fail(name, "WAV", "no data chunk");
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return Fail(name, "WAV", std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFormatFloat && bits == 32;
    if (!pcm && !flt)
        return Fail(name, "WAV", "sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");

    // The format check leaves 8, 16, 24 or 32 bits, so this is 1 to 4 and not zero. The division
    // below drops an incomplete last sample, which keeps the reads inside the data.
    const size_t bytesPerSample = bits / 8;
    const size_t count = dataSize / bytesPerSample;
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPerSample;
        if (flt) {
            uint32_t u = U32(s);
            float f;
            std::memcpy(&f, &u, 4);
            out[i] = FromFloat(f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            out[i] = int16_t((int(s[0]) - 128) << 8);
        } else {
            // Keep the top 16 bits of a little-endian signed sample.
            out[i] = int16_t(U16(s + bytesPerSample - 2));
        }
    }
    return std::make_shared<AudioClip>(name, channels, int(rate), std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, std::span<const uint8_t> bytes) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT32_MAX)) return Fail(name, "OGG", "too large");
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels < 1) {
        std::free(decoded);
        return Fail(name, "OGG", "not a Vorbis stream");
    }
    // frames counts samples per channel, hence the product, widened first so it cannot overflow an
    // int. stb_vorbis allocates the decoded block with malloc and leaves freeing it to the caller,
    // once the copy is made.
    std::vector<int16_t> out(decoded, decoded + size_t(frames) * size_t(channels));
    std::free(decoded);
    return std::make_shared<AudioClip>(name, channels, rate, std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::filesystem::path p(path);
    const std::string name = p.stem().string();
    std::string ext = p.extension().string();
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes; hence the unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".wav" && ext != ".ogg") {
        log::Error("Audio clip \"" + path + "\": unknown file kind (use .wav or .ogg)");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::Error("Audio clip \"" + path + "\": cannot open the file");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ext == ".wav" ? FromWav(name, bytes) : FromOgg(name, bytes);
}

}  // namespace vk
