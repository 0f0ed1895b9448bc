/*
 * Brings the saved settings into force at start-up and keeps them in step with the option
 * switches. Awake loads the player record held by DataManager and passes each choice to the
 * service that carries it out; the three bus handlers later do the same for one option at a time.
 * A handler reads the new value from the bus, updates the shared record and the service, and saves
 * at once, so a choice does not wait for the application to quit.
 */
#include "game/core/AppManager.h"

#include "engine/core/Engine.h"
#include "engine/services/EventBus.h"
#include "game/audio/AudioManager.h"
#include "game/core/Constants.h"
#include "game/core/DataManager.h"
#include "game/core/HapticManager.h"

namespace game {
namespace {

// Music and effects at full volume with sound on, silent with it off (the scene's audio service
// is made here on first use).
void ApplySound(bool enableSound) {
    AudioManager& audio = AudioManager::Instance();
    const float volume = enableSound ? 1.0f : 0.0f;
    audio.SetMusicVolume(volume);
    audio.SetSfxVolume(volume);
}

}  // namespace

// The static reference is filled by Awake, not here, so later calls find the object through that
// assignment.
AppManager& AppManager::Instance() {
    if (AppManager* live = instance.Get()) return *live;
    AppManager* made = nullptr;
    if (vk::GameObject* o = vk::Engine::Current().Instantiate(kTemplateName)) made = o->GetComponent<AppManager>();
    if (!made) {
        vk::log::Error(std::string("Template \"") + kTemplateName + "\" gave no application manager; making a bare one");
        made = &vk::GameObject::Create(kTemplateName).AddComponent<AppManager>();
    }
    made->gameObject().SetPersistent(true);
    return *made;
}

void AppManager::Awake() {
    instance = this;
    vk::Time::SetTargetFrameRate(DataManager::GlobalData().targetFrameRate);

    PlayerData& record = DataManager::PlayerData();
    // Loading has to come first: the lines below apply the record's fields, and before this call
    // those are not yet the saved ones.
    record.Load();
    ApplySound(record.enableSound);
    HapticManager::Instance().SetEnabled(record.enableHaptic);

    // Medium is the level the engine starts at: nothing to apply, but it is the current level.
    QualityData& quality = DataManager::QualityData();
    if (record.qualityLevel != QualityData::QualityLevelType::Medium) quality.SetQualityLevel(record.qualityLevel);
    else quality.AdoptLevel(record.qualityLevel);

    vk::EventBus::Listen(Events::UI_BUTTON_SWITCH_AUDIO, "", this, [this] { OnSwitchAudio(); });
    vk::EventBus::Listen(Events::UI_BUTTON_SWITCH_HAPTIC, "", this, [this] { OnSwitchHaptic(); });
    vk::EventBus::Listen(Events::UI_BUTTON_SELECTOR_QUALITY, "", this, [this] { OnSelectorQuality(); });
}

void AppManager::OnSwitchAudio() {
    PlayerData& record = DataManager::PlayerData();
    record.enableSound = vk::EventBus::GetBool(Events::UI_BUTTON_SWITCH_AUDIO);
    ApplySound(record.enableSound);
    record.Save();
}

void AppManager::OnSwitchHaptic() {
    PlayerData& record = DataManager::PlayerData();
    record.enableHaptic = vk::EventBus::GetBool(Events::UI_BUTTON_SWITCH_HAPTIC);
    HapticManager::Instance().SetEnabled(record.enableHaptic);
    record.Save();
}

void AppManager::OnSelectorQuality() {
    QualityData& quality = DataManager::QualityData();
    // A name that matches no quality entry changes nothing. The level is therefore read back from
    // QualityData instead of being taken from the event, and the record keeps the level that is
    // current.
    quality.SetQuality(vk::EventBus::GetString(Events::UI_BUTTON_SELECTOR_QUALITY));
    PlayerData& record = DataManager::PlayerData();
    record.qualityLevel = quality.QualityLevel();
    record.Save();
}

void AppManager::SaveStatis() { DataManager::PlayerData().Save(); }

void AppManager::BuildTemplate(vk::GameObject& root) { root.AddComponent<AppManager>(); }

}  // namespace game
