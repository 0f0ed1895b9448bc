#pragma once
// Helpers for the audio tests: tone clips, WAV bytes and an engine with the audio system.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace vk::test {

// OpenAL's null output unless the run already chose a driver.
inline void UseNullAudioDriver() { setenv("ALSOFT_DRIVERS", "null", 0); }

// A mono 440 Hz tone of the given length at 8 kHz.
std::shared_ptr<AudioClip> ToneClip(float seconds, int rate = 8000);

// A WAV file's bytes around raw sample data. extensible writes the long format header with
// the format tag as its sub-format.
std::vector<uint8_t> WavFile(uint16_t format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                             bool extensible = false);
// 16-bit PCM, interleaved samples.
std::vector<uint8_t> WavBytes(int channels, int rate, const std::vector<int16_t>& samples);

// Largest absolute sample of a clip.
int Loudest(const AudioClip& clip, int fromFrame = 0);

}  // namespace vk::test
