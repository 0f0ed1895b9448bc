#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {
namespace {

// Mixer level of a volume: -70 dB at 0 (and below), rising linearly to 0 dB at 1 and above.
float Decibels(float volume) { return volume < 0.0f ? -70.0f : -70.0f + 70.0f * std::min(volume, 1.0f); }

}  // namespace

AudioManager& AudioManager::Instance() {
    if (AudioManager* live = instance.Get()) return *live;
    AudioManager* made = nullptr;
    if (vk::GameObject* o = vk::Engine::Current().Instantiate(kTemplateName)) made = o->GetComponent<AudioManager>();
    if (!made) {
        vk::log::Error(std::string("Template \"") + kTemplateName + "\" gave no audio service; making a bare one");
        made = &vk::GameObject::Create(kTemplateName).AddComponent<AudioManager>();
    }
    // Made inside a scene builder it wakes only with the rest of the scene.
    instance = made;
    return *made;
}

void AudioManager::Awake() {
    instance = this;
    pool.reserve(size_t(std::max(poolSizeMin, 0)));
}

void AudioManager::SetVolumes(float value, float& field, std::initializer_list<const char*> parameters) {
    field = value;
    vk::AudioMixer* mixer = audioMixer;
    if (!mixer)
        if (vk::AudioSystem* audio = vk::AudioSystem::Find()) mixer = &audio->Mixer();
    if (!mixer) return;   // no sound in this run
    for (const char* parameter : parameters) mixer->SetFloat(parameter, Decibels(value));
}

void AudioManager::SetMusicVolume(float value) {
    SetVolumes(value, musicVolume, {"Music Volume", "Overlay Music Volume"});
}

void AudioManager::SetSfxVolume(float value) { SetVolumes(value, sfxVolume, {"Sound FX Volume", "UI Volume"}); }

void AudioManager::SetEnvVolume(float value) { SetVolumes(value, envVolume, {"Env Volume"}); }

vk::Transform& AudioManager::Area(TransformRef& area, const char* name) {
    if (vk::Transform* t = area.Get()) return *t;
    vk::Transform* t = transform().Find(name);
    if (!t) t = &vk::GameObject::Create(name, &transform()).transform();
    area = t;
    return *t;
}

AudioUnit* AudioManager::GetAudioUnit() {
    vk::Transform& playing = Area(playingArea, "Playing");
    while (enablePooling && !pool.empty()) {
        AudioUnit* unit = pool.back().Get();
        pool.pop_back();
        if (!unit) continue;   // destroyed from outside while idle
        unit->transform().SetParent(&playing);
        unit->gameObject().SetActive(true);
        return unit;
    }
    vk::GameObject* made = vk::Engine::Current().Instantiate(audioUnitPrefab, &playing);
    if (!made) return nullptr;   // the engine logs the missing template
    AudioUnit* unit = made->GetComponent<AudioUnit>();
    if (!unit) {
        vk::log::Error("Template \"" + audioUnitPrefab + "\" has no audio unit; no sound is played");
        vk::Destroy(made);
    }
    return unit;
}

void AudioManager::ReleaseAudioUnit(AudioUnit& audioUnit) {
    if (!audioUnit.IsAlive()) return;
    if (!enablePooling) {
        vk::Destroy(&audioUnit.gameObject());
        return;
    }
    // A unit released twice must not be handed out to two sounds at once.
    for (const vk::Ref<AudioUnit>& idle : pool)
        if (idle.Get() == &audioUnit) return;
    if (int(pool.size()) >= poolSizeMax) {
        vk::Destroy(&audioUnit.gameObject());
        return;
    }
    audioUnit.gameObject().SetActive(false);
    audioUnit.transform().SetParent(&Area(idleArea, "Idle"));
    pool.push_back(&audioUnit);
}

AudioUnit* AudioManager::Play(std::shared_ptr<const AudioData> audioData, const glm::vec3& position, float volume) {
    if (!audioData) return nullptr;
    AudioUnit* unit = GetAudioUnit();
    if (!unit) return nullptr;
    unit->SetAudioData(std::move(audioData));
    unit->SetVolume(volume);
    unit->SetPosition(position);
    unit->SetIsPlaying(true);
    return unit;
}

AudioUnit* AudioManager::Play(std::string_view name) {
    if (!category) return nullptr;
    return Play((*category)[name]);
}

void AudioManager::PlayQueued(const glm::vec3& position, std::shared_ptr<const AudioData> audioData, float volume) {
    // The test comes before the append, so the queue can hold one more than the limit.
    if (int(playQueue.size()) > playQueueMaxLength) return;
    playQueue.push_back({{position.x, position.y}, std::move(audioData), volume});
}

void AudioManager::Update() {
    if (playQueue.empty()) return;
    // Real time, as the sounds themselves play.
    playQueueTimer += vk::Time::UnscaledDeltaTime();
    if (playQueueTimer < playQueueGap) return;
    playQueueTimer = 0.0f;
    PlayQueueInfo next = std::move(playQueue.front());
    playQueue.pop_front();
    Play(std::move(next.audioData), glm::vec3(next.pos, 0.0f), next.volume);
}

}  // namespace game
