#pragma once
// A headless engine with the audio system (no device), the game's clips and content registered,
// for the audio tests: sound descriptions over plain test clips, frame stepping, and views of
// the audio service's units.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioUnit.h"
#include "game/core/PrefsStorage.h"

namespace audio_test {

inline constexpr float kDt = 1.0f / 16.0f;   // exact in binary, so timers add up exactly
inline constexpr int kRate = 1000;            // test clips: 1000 frames a second

// A mono clip of the given length.
inline std::shared_ptr<const vk::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<vk::AudioClip>(name, 1, kRate, std::vector<int16_t>(size_t(seconds * kRate), 1000));
}

// A description of one clip with no variation.
inline std::shared_ptr<game::AudioData> Sound(float seconds) {
    auto data = std::make_shared<game::AudioData>();
    data->clips = {Clip("tone", seconds)};
    return data;
}

class AudioWorld : public ::testing::Test {
protected:
    void SetUp() override {
        vk::Random::Global().Seed(1234);
        vk::Settings::Instance().DeleteKey(game::PrefsStorage::PrefsName::iSoundActive);
        audio = &vk::InstallAudio(*engine, {.output = vk::AudioOutput::None});
        // The game's own clips, rendered from their recipes once for the whole run.
        static const vk::AudioClipLibrary* gameClips = [] {
            auto* library = new vk::AudioClipLibrary;
            library->LoadFolder(content::DataDir() + "/sounds");
            return library;
        }();
        for (const std::string& name : gameClips->Names()) audio->Clips().Add(gameClips->Find(name));
        content::RegisterAll(*engine);
        engine->LoadSceneNow("Empty");
    }
    void TearDown() override {
        engine.reset();
        vk::Settings::Instance().DeleteKey(game::PrefsStorage::PrefsName::iSoundActive);
        vk::Time::SetTimeScale(1.0f);
    }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine->Frame(dt);
    }
    void StepSeconds(float seconds) { Step(int(seconds / kDt + 0.5f)); }

    game::AudioManager& Service() { return game::AudioManager::Instance(); }
    int IdleUnits() { return Service().transform().Find("Idle")->ChildCount(); }
    // Units handed out and not yet back (the active ones).
    std::vector<game::AudioUnit*> BusyUnits() { return vk::FindObjectsOfType<game::AudioUnit>(); }
    // Every unit object still in the scene, busy or idle.
    size_t AllUnits() { return vk::FindObjectsOfType<game::AudioUnit>(true).size(); }

    std::unique_ptr<vk::Engine> engine = std::make_unique<vk::Engine>();
    vk::AudioSystem* audio = nullptr;
};

}  // namespace audio_test
