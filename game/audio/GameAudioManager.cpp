#include "game/audio/GameAudioManager.h"

#include "engine/core/Engine.h"
#include "game/audio/AudioUnit.h"
#include "game/core/EventChannels.h"
#include "game/core/PrefsStorage.h"

namespace game {

void GameAudioManager::Awake() {
    if (!Instance) Instance = this;
    else vk::Destroy(&gameObject());
    GameStartEvent::Register({this, &GameAudioManager::InitAudioList});
}

void GameAudioManager::OnDestroy() { GameStartEvent::UnRegister({this, &GameAudioManager::InitAudioList}); }

void GameAudioManager::InitAudioList() {
    audioList = {MechaMove, Explode, ExplodeBuilding, Shoot, Shoots, GrenadeFire, MissileFire, UIUpgradeBtnClicked,
                 Victory, Fail};
    // Written on the shared descriptions themselves: every other user of them sees it too.
    for (const std::shared_ptr<AudioData>& data : audioList)
        if (data) data->loop = false;
}

const AudioData* GameAudioManager::Playable(AudioIndex index) const {
    if (PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::iSoundActive) == 1) return nullptr;
    const size_t i = size_t(index);
    if (i >= audioList.size()) return nullptr;
    const AudioData* data = audioList[i].get();
    return data && !data->clips.empty() ? data : nullptr;
}

void GameAudioManager::PlayAudio(AudioIndex index, const glm::vec3& pos) {
    if (const AudioData* data = Playable(index)) data->Play(pos);
}

void GameAudioManager::PlayAudio(AudioIndex index) {
    // A sound asked for without a position is not placed in the world: it is heard the same
    // wherever the camera is, also when its description is positional for other callers.
    if (const AudioData* data = Playable(index))
        if (AudioUnit* unit = data->Play()) unit->GetAudioSource().SetSpatialBlend(0.0f);
}

}  // namespace game
