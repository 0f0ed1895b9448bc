#pragma once
// Animation of composed models: an animator plays named states, one per layer, whose clips move,
// turn and scale child parts of the model relative to their rest pose. The state and time logic
// runs headless too, so game code can read what is playing.
//
//   auto ctrl = std::make_shared<AnimatorController>();
//   ctrl->AddState(0, "Idle", clips::Idle("Idle", "Body"));
//   ctrl->AddState(0, "Walk", clips::WalkCycle("Walk", parts));
//   animator.SetController(ctrl);
//   if (!animator.GetCurrentAnimatorStateInfo(0).IsName("Walk")) animator.Play("Walk");
//
// Time advances in Update with the scaled frame time (a time scale of 0 freezes it); the pose
// is written to the parts in LateUpdate. Within a frame, animators of the same controller in the
// same states at the same times share one sampling of their clips (a crowd that started walking
// together samples its walk once).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {

// What a track drives on its part, as an offset from the part's rest pose: a position added to
// the rest position, Euler angles (degrees, the Transform's order) turned after the rest
// rotation, or a factor on the rest scale.
enum class AnimProperty { Position, Rotation, Scale };

struct AnimKey {
    float time = 0.0f;   // seconds from the clip's start
    glm::vec3 value{0.0f};
};

struct AnimTrack {
    // Child of the animator's object ("a/b" allowed). "" is the object itself, whose local pose
    // the animator then owns: animate a child when game code moves the object.
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;   // sorted by time; linear between keys, held before and after
    glm::vec3 Evaluate(float seconds) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;   // seconds
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

// Leaves a state when every condition holds and, with an exit time, once the state's normalised
// time has reached it. A transition with neither waits for nothing and is never taken.
struct AnimatorTransition {
    std::string to;
    float duration = 0.1f;    // cross-fade seconds
    float exitTime = -1.0f;   // normalised time; below 0: none
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;   // none: holds the rest pose
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;   // empty: the first state
    float weight = 1.0f;        // layers above 0 blend over the ones below by their weight
};

struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };
    std::string name;
    Type type = Type::Float;
    float defaultValue = 0.0f;
};

// The state graph; shared by every animator of the same kind of model.
class AnimatorController {
public:
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorParameter> parameters;

    // Adds a state to layer (made when missing) and returns it for transitions.
    AnimatorState& AddState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                            float speed = 1.0f);
    AnimatorState& AddState(int layer, std::string name, AnimationClip clip, float speed = 1.0f);
    void AddParameter(std::string name, AnimatorParameter::Type type, float defaultValue = 0.0f);
    const AnimatorState* FindState(int layer, std::string_view name) const;
    int FindLayer(std::string_view name) const;   // -1 when absent
};

struct AnimatorStateInfo {
    std::string name;              // empty when the layer plays nothing
    float normalizedTime = 0.0f;   // whole part: loops done; keeps growing past 1 for a clip that ended
    float length = 0.0f;           // seconds
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// Whether an animator writes its pose while no camera can see it. Culled, its states and times go
// on as ever and only the writing waits: the parts keep the last pose written until a camera may
// see the model again, or until CatchUp. Game code that reads a culled model's parts (where a
// muzzle is, say) calls CatchUp first.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms };

class Animator : public Component {
public:
    float speed = 1.0f;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    // What a camera must see for a culled animator to write its pose: a sphere around a point above
    // the object (metres, in the world), holding the model, its shadow and a margin for camera shake.
    float cullingHeight = 1.0f;
    float cullingRadius = 3.0f;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // Plays a state from normalizedTime (0: its start); the current state reads as the new one at
    // once and any cross-fade is dropped. An unknown state is logged and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Blends over `seconds` into a state. The current state stays the old one until the fade
    // ends; the new one is the next state meanwhile.
    void CrossFade(std::string_view state, float seconds, int layer = 0, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view state) const;
    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Moves state time by dt seconds (times speed) and takes due transitions; Update calls it.
    void Advance(float dt);
    // Writes the current pose to the parts; LateUpdate calls it.
    void ApplyPose();
    // Writes the pose the last LateUpdate left unwritten while culled, so that the parts stand as
    // they would had it been written then; nothing when it was.
    void CatchUp();
    // Takes the parts' current local poses as their rest pose again (after rebuilding a model).
    void Rebind();

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Playing {
        const AnimatorState* state = nullptr;
        float time = 0.0f;   // seconds into the clip
    };
    struct LayerRun {
        Playing current;
        Playing next;
        float fade = 0.0f;       // seconds done of the cross-fade
        float fadeLength = 0.0f;
        bool fading = false;
        float weight = 1.0f;
    };
    struct Offset {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
    };
    // What a pass reads of a part; kept small, as it is read every frame.
    struct Target {
        Transform* part = nullptr;        // null when gone
        unsigned long long version = 0;   // the part's local version when last posed; 0: never
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 restScale{1.0f};
    };

    // What a pose is worked out from, per layer: the same again gives the same pose.
    struct Sampled {
        const AnimatorState* current = nullptr;
        float currentTime = 0.0f;
        const AnimatorState* next = nullptr;
        float nextTime = 0.0f;
        float fade = 0.0f, fadeLength = 0.0f, weight = 0.0f;
        bool fading = false;
        bool operator==(const Sampled&) const = default;
    };

    void ResetToDefaults();
    void Bind();
    static float SampleTime(const Playing& p);
    bool CheckTransitions(LayerRun& run, int layer);
    void Start(LayerRun& run, const AnimatorState* s, float normalizedTime);
    void SamplePose();   // into pose_, from runs_
    // The pose another animator of this controller sampled from the same inputs this frame (valid
    // until the next Share); null when there is none (the pose sampled then is offered with Share).
    const Offset* TakeSharedPose();
    void Share() const;
    struct PoseCache;
    static PoseCache& Cache();
    // One state's clip at time t (its sample time) into pose; the state is one of the layer's.
    void SampleInto(size_t layer, const AnimatorState* state, float t, float weight, std::vector<Offset>& pose,
                    std::vector<char>* touched) const;
    static float NormalizedTime(const Playing& p);
    AnimatorStateInfo Info(const Playing& p) const;
    float* Param(std::string_view name, AnimatorParameter::Type* type);
    const float* Param(std::string_view name) const;
    const AnimatorState* Resolve(int layer, std::string_view state, const char* what) const;

    // What every frame reads first, together (a crowd's animators are far apart in memory).
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRun> runs_;
    std::vector<LayerRun> unwrittenRuns_;   // runs_ at the last LateUpdate, when it wrote no pose
    bool unwritten_ = false;
    std::vector<Target> targets_;
    std::vector<Offset> posed_;                 // the offsets the parts were last posed by
    std::vector<Sampled> sampled_, sampling_;   // the last pose's inputs; scratch
    std::uint64_t sampledKey_ = 0;              // sampled_'s key among the shared poses
    unsigned long long partsFreed_ = 0;         // Transform::FreedCount() when the parts were looked up
    unsigned long long belowSeen_ = 0;          // the object's DescendantsVersion() after the last pass
    bool partsKnown_ = false;                   // the targets' parts were looked up since binding
    bool partsBelow_ = false;                   // every part was below the object at the last full pass
    bool poseKnown_ = false;                    // posed_ holds the pose sampled_ gives
    bool bound_ = false;
    bool enabledOnce_ = false;

    std::vector<std::pair<std::string, float>> params_;
    std::vector<AnimatorParameter::Type> paramTypes_;
    std::unordered_map<std::string, int> targetIndex_;   // path -> index into targets_
    std::vector<Ref<GameObject>> objects_;               // each target's object, to look its part up again
    // For each layer and each of its states, the target of each track of the state's clip, in
    // track order (made at binding).
    std::vector<std::vector<std::vector<int>>> stateTracks_;
    std::vector<Offset> pose_, layerPose_, nextPose_;   // scratch of SamplePose, kept between frames
    std::vector<char> touched_;
    std::vector<std::uint32_t> visit_;   // scratch of ApplyPose: the targets it reads
};

}  // namespace vk
