/*
 * Renders sounds from JSON recipes into mono 16-bit clips. A recipe is checked field by field into
 * layers, each layer is synthesised sample by sample and added into one float buffer, and the
 * finished mix is scaled to the wanted peak. Helpers report bad input by throwing, and
 * RenderSoundRecipe turns any such exception into a log line and nullptr. All layers draw noise
 * from one seeded generator in recipe order, so changing an earlier noise layer also changes the
 * noise of later ones.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"

namespace vk {

namespace {

using nlohmann::json;

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Together with the top rate of 96000 this caps a mix at 2,880,000 samples; the layer and repeat
// limits bound the rendering time.
constexpr float kMaxLength = 30.0f;
constexpr int kMaxLayers = 64;
constexpr int kMaxRepeat = 64;

// Unknown fields are errors, so a misspelt name is reported instead of silently leaving the
// default in force.
void CheckFields(const json& obj, const std::set<std::string>& known, const std::string& where) {
    if (!obj.is_object()) throw RecipeError(where + " is not an object");
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!known.count(it.key())) throw RecipeError(where + ": unknown field \"" + it.key() + "\"");
}

std::string Show(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// The fallback is returned without a range check, so callers must pass one that already fits.
float Number(const json& obj, const char* key, float fallback, float lo, float hi, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw RecipeError(where + ": \"" + key + "\" is not a number");
    // One beyond the float range is out of range too (as a float it would be undefined).
    const std::optional<float> v = json_number::Float(*it);
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // too.
    if (!v || !(*v >= lo && *v <= hi))
        throw RecipeError(where + ": \"" + key + "\" = " + (v ? Show(*v) : it->dump()) + " is outside " + Show(lo) +
                          ".." + Show(hi));
    return *v;
}

std::string Text(const json& obj, const char* key, const std::string& fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) throw RecipeError(where + ": \"" + key + "\" is not a text");
    return it->get<std::string>();
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

// Times are in seconds, frequencies in Hz. The repeats start `every` seconds apart and overlap
// when that is less than length; at 0 they all stack on the same moment.
struct Layer {
    Wave wave = Wave::Sine;
    bool brown = false;
    float freq = 440.0f, freqEnd = 440.0f;
    float start = 0.0f, length = 0.1f, gain = 1.0f;
    float attack = 0.0f, decay = 0.0f, sustain = 1.0f, release = 0.0f;
    FilterType filter = FilterType::None;
    float cutoff = 1000.0f, cutoffEnd = 1000.0f, q = 0.707f;
    int repeat = 1;
    float every = 0.0f;
    // The last repeat starts repeat - 1 steps after the first: start 0.5, repeat 3, every 0.2 and
    // length 0.1 end at 0.5 + 0.4 + 0.1 = 1.0.
    float End() const { return start + float(repeat - 1) * every + length; }
};

// Second-order filter (the usual audio cookbook forms), re-tuned as the cutoff glides.
class Biquad {
public:
    // Replaces only the coefficients and keeps the filter's memory, so re-tuning in mid-sound does
    // not restart it. The default case is the band-pass; callers skip the filter altogether for
    // None.
    void Tune(FilterType type, float cutoff, float q, float rate) {
        const float w0 = 2.0f * std::numbers::pi_v<float> * cutoff / rate;
        const float c = std::cos(w0), alpha = std::sin(w0) / (2.0f * q);
        float b0 = 1, b1 = 0, b2 = 0;
        switch (type) {
            case FilterType::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
            case FilterType::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
            default: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        // Dividing everything by a0 here saves Run a division per sample.
        const float a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
    }
    float Run(float x) {
        float y = b0_ * x + z1_;
        // The order matters: z1_ must take the old z2_ before the next line overwrites it.
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

Layer ParseLayer(const json& j, int index, float rate) {
    const std::string where = "layer " + std::to_string(index + 1);
    CheckFields(j, {"wave", "color", "freq", "freqEnd", "start", "length", "gain", "attack", "decay", "sustain",
                    "release", "filter", "repeat", "every"},
                where);
    Layer l;
    // The wave has no usable default: a layer that leaves it out ends in the unknown wave error.
    const std::string wave = Text(j, "wave", "", where);
    if (wave == "sine") l.wave = Wave::Sine;
    else if (wave == "square") l.wave = Wave::Square;
    else if (wave == "saw") l.wave = Wave::Saw;
    else if (wave == "triangle") l.wave = Wave::Triangle;
    else if (wave == "noise") l.wave = Wave::Noise;
    else throw RecipeError(where + ": unknown wave \"" + wave + "\"");
    const std::string color = Text(j, "color", "white", where);
    if (color != "white" && color != "brown") throw RecipeError(where + ": unknown noise color \"" + color + "\"");
    l.brown = color == "brown";

    // Half the sample rate is the highest frequency the samples can represent.
    const float nyquist = rate / 2.0f;
    l.freq = Number(j, "freq", 440.0f, 1.0f, nyquist, where);
    // Falls back to freq, so a layer without freqEnd holds its pitch. The lower bound of 1 keeps
    // the logarithm in RenderLayer finite.
    l.freqEnd = Number(j, "freqEnd", l.freq, 1.0f, nyquist, where);
    l.start = Number(j, "start", 0.0f, 0.0f, kMaxLength, where);
    l.length = Number(j, "length", 0.1f, 0.001f, kMaxLength, where);
    l.gain = Number(j, "gain", 1.0f, 0.0f, 10.0f, where);
    l.attack = Number(j, "attack", 0.0f, 0.0f, kMaxLength, where);
    l.decay = Number(j, "decay", 0.0f, 0.0f, kMaxLength, where);
    l.sustain = Number(j, "sustain", 1.0f, 0.0f, 1.0f, where);
    l.release = Number(j, "release", 0.0f, 0.0f, kMaxLength, where);
    // Fractions are cut off, so 2.9 repeats twice.
    l.repeat = int(Number(j, "repeat", 1.0f, 1.0f, float(kMaxRepeat), where));
    l.every = Number(j, "every", 0.0f, 0.0f, kMaxLength, where);

    if (auto it = j.find("filter"); it != j.end()) {
        const std::string fw = where + " filter";
        CheckFields(*it, {"type", "cutoff", "cutoffEnd", "q"}, fw);
        const std::string type = Text(*it, "type", "", fw);
        if (type == "lowpass") l.filter = FilterType::LowPass;
        else if (type == "highpass") l.filter = FilterType::HighPass;
        else if (type == "bandpass") l.filter = FilterType::BandPass;
        else throw RecipeError(fw + ": unknown type \"" + type + "\"");
        // Staying below half the rate keeps the sine in Tune, and with it alpha, above zero. At
        // 44100 the top is 19845 Hz.
        const float top = rate * 0.45f;
        l.cutoff = Number(*it, "cutoff", 1000.0f, 10.0f, top, fw);
        l.cutoffEnd = Number(*it, "cutoffEnd", l.cutoff, 10.0f, top, fw);
        l.q = Number(*it, "q", 0.707f, 0.1f, 30.0f, fw);
    }
    if (l.End() > kMaxLength) throw RecipeError(where + " ends after " + Show(kMaxLength) + " seconds");
    return l;
}

// Linear attack, squared decay to the sustain level, then a squared release measured back from the
// end. With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives x = 0.5 and 0.5 + 0.5 * 0.25 =
// 0.625. A zero attack or decay never enters its branch, so neither divides by zero.
float Envelope(const Layer& l, float t) {
    float env;
    if (t < l.attack) {
        env = t / l.attack;
    } else if (t < l.attack + l.decay) {
        const float x = 1.0f - (t - l.attack) / l.decay;
        env = l.sustain + (1.0f - l.sustain) * x * x;
    } else {
        env = l.sustain;
    }
    // The release multiplies whatever stage is running, so it may overlap the attack or decay. One
    // longer than the layer begins already partly faded.
    if (l.release > 0.0f && t > l.length - l.release) {
        const float x = std::max(0.0f, (l.length - t) / l.release);
        env *= x * x;
    }
    return env;
}

// Adds one sounding of the layer, from sample `first`, into mix.
void RenderLayer(const Layer& l, size_t first, float rate, std::mt19937& rng, std::vector<float>& mix) {
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    const size_t count = size_t(l.length * rate);
    // Gliding through the logarithm covers equal musical intervals in equal times: from 440 to
    // 1760 Hz the halfway point is 880, not 1100.
    const float glide = std::log(l.freqEnd / l.freq);
    const float cutoffGlide = std::log(l.cutoffEnd / l.cutoff);
    // Filter memory, phase and brown noise start afresh for each repeat, while rng runs on, so
    // repeated noise differs from one sounding to the next.
    Biquad filter;
    float phase = 0.0f, brown = 0.0f;
    // A recipe length shorter than its layers cuts them off here; a repeat that starts past the
    // end adds nothing.
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const float t = float(i) / rate;
        const float progress = t / l.length;
        // Re-tuning every 32 samples saves trigonometry on the rest, and i = 0 makes sure the
        // filter is tuned before its first sample.
        if (l.filter != FilterType::None && i % 32 == 0)
            filter.Tune(l.filter, l.cutoff * std::exp(cutoffGlide * progress), l.q, rate);
        float s = 0.0f;
        switch (l.wave) {
            case Wave::Sine: s = std::sin(2.0f * std::numbers::pi_v<float> * phase); break;
            case Wave::Square: s = phase < 0.5f ? 1.0f : -1.0f; break;
            case Wave::Saw: s = 2.0f * phase - 1.0f; break;
            case Wave::Triangle: s = 1.0f - 4.0f * std::fabs(phase - 0.5f); break;
            case Wave::Noise:
                if (l.brown) {
                    // A leaky running sum: the division pulls it back towards zero, and as (1 +
                    // 0.02) / 1.02 = 1 it cannot drift beyond -1..1.
                    brown = (brown + 0.02f * white(rng)) / 1.02f;
                    s = brown * 3.5f;
                } else {
                    s = white(rng);
                }
                break;
        }
        // Phase counts cycles and is accumulated, so the wave stays continuous while the frequency
        // glides. Wrapping keeps it in the 0..1 range the wave formulas expect.
        phase += l.freq * std::exp(glide * progress) / rate;
        phase -= std::floor(phase);
        if (l.filter != FilterType::None) s = filter.Run(s);
        mix[first + i] += s * l.gain * Envelope(l, t);
    }
}

std::shared_ptr<AudioClip> Render(const std::string& name, const json& recipe) {
    CheckFields(recipe, {"rate", "length", "peak", "seed", "layers"}, "the recipe");
    // Rounded because the clip takes a whole rate; synthesis must use the same value or the pitch
    // would be off.
    const float rate = std::round(Number(recipe, "rate", 44100.0f, 8000.0f, 96000.0f, "the recipe"));
    const float peak = Number(recipe, "peak", 0.9f, 0.01f, 1.0f, "the recipe");
    // The top is the largest float a uint32_t holds: 4294967295 as a float is 2^32, which does not.
    const auto seed = uint32_t(Number(recipe, "seed", 1.0f, 0.0f, 4294967040.0f, "the recipe"));
    auto layersIt = recipe.find("layers");
    if (layersIt == recipe.end() || !layersIt->is_array() || layersIt->empty())
        throw RecipeError("the recipe has no layers");
    if (layersIt->size() > size_t(kMaxLayers)) throw RecipeError("the recipe has more than 64 layers");

    std::vector<Layer> layers;
    float end = 0.0f;
    for (size_t i = 0; i < layersIt->size(); ++i) {
        layers.push_back(ParseLayer((*layersIt)[i], int(i), rate));
        end = std::max(end, layers.back().End());
    }
    // Defaults to the end of the latest layer. A longer value leaves silence at the end, a shorter
    // one cuts the sound.
    const float length = Number(recipe, "length", end, 0.001f, kMaxLength, "the recipe");

    std::vector<float> mix(size_t(std::ceil(length * rate)), 0.0f);
    std::mt19937 rng(seed);
    for (const Layer& l : layers)
        for (int k = 0; k < l.repeat; ++k) RenderLayer(l, size_t((l.start + float(k) * l.every) * rate), rate, rng, mix);

    float loudest = 0.0f;
    for (float s : mix) loudest = std::max(loudest, std::fabs(s));
    // Near silence would make the scale below enormous or divide by zero.
    if (!(loudest > 1e-6f)) throw RecipeError("the recipe renders silence");
    const float scale = peak / loudest;
    std::vector<int16_t> pcm(mix.size());
    // Layers may sum beyond 1 because the scale brings the loudest sample to peak: with loudest 2
    // and peak 0.9, a sample of 2 becomes 0.9 * 32767, rounded to 29490. As peak is at most 1, the
    // result fits 16 bits.
    for (size_t i = 0; i < mix.size(); ++i) pcm[i] = int16_t(std::lround(mix[i] * scale * 32767.0f));
    return std::make_shared<AudioClip>(name, 1, int(rate), std::move(pcm));
}

}  // namespace

std::shared_ptr<AudioClip> RenderSoundRecipe(const std::string& name, const nlohmann::json& recipe) {
    try {
        return Render(name, recipe);
    } catch (const std::exception& e) {
        log::Error("Sound recipe \"" + name + "\": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<AudioClip> LoadSoundRecipe(const std::string& path) {
    const std::string name = std::filesystem::path(path).stem().string();
    std::ifstream in(path);
    if (!in) {
        log::Error("Sound recipe \"" + path + "\": cannot open the file");
        return nullptr;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before use.
    json recipe = json::parse(in, nullptr, false);
    if (recipe.is_discarded()) {
        log::Error("Sound recipe \"" + path + "\": not valid JSON");
        return nullptr;
    }
    return RenderSoundRecipe(name, recipe);
}

}  // namespace vk
