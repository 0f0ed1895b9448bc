#pragma once
// Sounds made at start-up from a recipe instead of a recording. A recipe is JSON:
//
//   {
//     "rate": 44100,        sample rate (optional, 8000..96000)
//     "length": 0.6,        seconds (optional; default: where the last layer ends)
//     "peak": 0.9,          the mix is scaled so its loudest sample is this (optional, 0..1)
//     "seed": 7,            seed of the noise layers (optional; the same recipe always sounds the same)
//     "layers": [ layer, ... ]
//   }
//
//   layer:
//     "wave":    "sine" | "square" | "saw" | "triangle" | "noise"
//     "color":   "white" | "brown"            noise only (brown: deep rumble), default white
//     "freq":    220, "freqEnd": 55           oscillators: pitch in Hz, gliding exponentially to freqEnd
//     "start":   0.0, "length": 0.3           seconds
//     "gain":    1.0
//     "attack": 0.005, "decay": 0.1, "sustain": 1.0, "release": 0.05
//                                             envelope: rise over attack, fall to sustain over decay,
//                                             fade out over the last release seconds
//     "filter":  { "type": "lowpass" | "highpass" | "bandpass", "cutoff": 800, "cutoffEnd": 200, "q": 0.707 }
//     "repeat":  3, "every": 0.08             the layer sounds this many times, every so many seconds
//
// Mono 16-bit output.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace vk {

// nullptr and a logged error naming the recipe when it is malformed or renders silence.
std::shared_ptr<AudioClip> RenderSoundRecipe(const std::string& name, const nlohmann::json& recipe);
// Reads and renders a recipe file; the clip is named after the file without its extension.
std::shared_ptr<AudioClip> LoadSoundRecipe(const std::string& path);

}  // namespace vk
