#pragma once
// The audio service: hands out audio units, plays sound descriptions on them, sets the mixer's
// group volumes and offers a paced play queue.
//
// It is made on first use from the template "SYS Audio Manager" and belongs to the scene active
// at that moment: a scene load destroys it with its units, and the next use makes a new one
// (which starts with its volume fields at 1; the mixer keeps the levels last set).
//
// Units are handed out as raw pointers for the moment of the call; keep one in a vk::Ref, since
// a finished unit may be destroyed.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "game/audio/AudioData.h"
#include "game/audio/AudioUnit.h"

namespace game {

class AudioManager : public vk::Component {
public:
    static constexpr const char* kTemplateName = "SYS Audio Manager";
    static constexpr float AUDIO_RANGE_MAX = 40.0f;
    static constexpr float AUDIO_RANGE_MAX_SQUARE = AUDIO_RANGE_MAX * AUDIO_RANGE_MAX;

    struct PlayQueueInfo {
        glm::vec2 pos{0.0f};
        std::shared_ptr<const AudioData> audioData;
        float volume = 1.0f;
    };

    // Set in the template.
    std::shared_ptr<AudioCategory> category;
    bool enablePooling = true;
    int poolSizeMin = 5;
    int poolSizeMax = 20;
    // The mixer whose exposed volumes are set; the audio system's when left empty.
    vk::AudioMixer* audioMixer = nullptr;
    std::string audioUnitPrefab = AudioUnit::kTemplateName;
    float playQueueGap = 0.1f;
    int playQueueMaxLength = 10;

    // The live service, made from its template when there is none (a bare service, logged, when
    // the template is missing).
    static AudioManager& Instance();

    // The last values set. Writing sets the mixer's exposed parameters: -70 dB at 0 (and below)
    // rising linearly to 0 dB at 1 (and above). Music: "Music Volume" and "Overlay Music Volume";
    // effects: "Sound FX Volume" and "UI Volume"; environment: "Env Volume".
    float MusicVolume() const { return musicVolume; }
    void SetMusicVolume(float value);
    float SfxVolume() const { return sfxVolume; }
    void SetSfxVolume(float value);
    float EnvVolume() const { return envVolume; }
    void SetEnvVolume(float value);

    // A unit ready for use, from the pool or newly made; none (logged) when the unit template
    // cannot be made.
    AudioUnit* GetAudioUnit();
    // Back to the pool, or destroyed when pooling is off or the pool already keeps poolSizeMax
    // idle units. A unit already back in the pool stays there once.
    void ReleaseAudioUnit(AudioUnit& audioUnit);

    // Plays a description at a world position with a volume factor; the unit, or none when
    // there is no description.
    AudioUnit* Play(std::shared_ptr<const AudioData> audioData, const glm::vec3& position, float volume);
    AudioUnit* Play(std::shared_ptr<const AudioData> audioData, float volume) {
        return Play(std::move(audioData), glm::vec3(0.0f), volume);
    }
    AudioUnit* Play(std::shared_ptr<const AudioData> audioData) {
        return Play(std::move(audioData), glm::vec3(0.0f), 1.0f);
    }
    // The catalogue's entry of that name at the origin; none when the name is absent.
    AudioUnit* Play(std::string_view name);

    // Queues a sound at (position.x, position.y, 0); one queued sound plays every playQueueGap
    // seconds. Requests beyond the limit are dropped.
    void PlayQueued(const glm::vec3& position, std::shared_ptr<const AudioData> audioData, float volume);
    size_t QueueLength() const { return playQueue.size(); }

    void Awake() override;
    void Update() override;

private:
    void SetVolumes(float value, float& field, std::initializer_list<const char*> parameters);
    // The child "Playing" or "Idle", found on first use (made when missing).
    vk::Transform& Area(TransformRef& area, const char* name);

    static inline vk::Ref<AudioManager> instance;

    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    float envVolume = 1.0f;
    TransformRef playingArea;
    TransformRef idleArea;
    // Idle units, the last returned at the back.
    std::vector<vk::Ref<AudioUnit>> pool;
    std::deque<PlayQueueInfo> playQueue;
    float playQueueTimer = 0.0f;
};

}  // namespace game
