#pragma once
// The battle scene's table of the game's sound effects. Gameplay asks for a sound by its index,
// at a position or at the origin; it plays through the audio service unless the player has
// switched sound off (saved setting iSoundActive at 1).
//
//   if (GameAudioManager* sounds = GameAudioManager::Instance.Get())
//       sounds->PlayAudio(AudioIndex::Explode, shell.Position());
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/audio/AudioData.h"

namespace game {

enum class AudioIndex {
    MechaMove = 0,
    Explode = 1,
    ExplodeBuilding = 2,
    Shoot = 3,
    Shoots = 4,
    GrenadeFire = 5,
    MissileFire = 6,
    UIUpgradeBtnClicked = 7,
    Victory = 8,
    Fail = 9,
};

class GameAudioManager : public vk::Component {
public:
    static constexpr const char* kTemplateName = "Game Audio Manager";

    // The live table; a second table in the scene destroys itself and leaves this alone.
    static inline vk::Ref<GameAudioManager> Instance;

    // The sound of each index, set in the scene.
    std::shared_ptr<AudioData> MechaMove;
    std::shared_ptr<AudioData> Explode;
    std::shared_ptr<AudioData> ExplodeBuilding;
    std::shared_ptr<AudioData> Shoot;
    std::shared_ptr<AudioData> Shoots;
    std::shared_ptr<AudioData> GrenadeFire;
    std::shared_ptr<AudioData> MissileFire;
    std::shared_ptr<AudioData> UIUpgradeBtnClicked;
    std::shared_ptr<AudioData> Victory;
    std::shared_ptr<AudioData> Fail;

    // Plays the sound of `index` with volume 1. Nothing plays with sound switched off, before
    // the first run start of the scene, or for a sound without clips.
    void PlayAudio(AudioIndex index, const glm::vec3& pos);
    // The same without a place in the world: heard alike wherever the camera is.
    void PlayAudio(AudioIndex index);

    void Awake() override;
    void OnDestroy() override;

private:
    // At every run start: the ten sounds in index order, none of them looping from then on.
    void InitAudioList();
    const AudioData* Playable(AudioIndex index) const;

    std::vector<std::shared_ptr<AudioData>> audioList;
};

}  // namespace game
