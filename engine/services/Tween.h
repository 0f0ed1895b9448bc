#pragma once
// Tweens: a value driven from its current value to an end value over a duration, through a
// getter and a setter, with an ease, a delay, game time or real time, and a completion callback.
// The TweenSystem advances every tween once per frame, after Update and the timers.
//
//   tween::MoveY(transform(), -3.0f, 2.0f).OnComplete([this] { Sunk(); });
//   tween::To([this] { return alpha_; }, [this](float a) { SetAlpha(a); }, 1.0f, 0.5f)
//       .SetEase(Ease::InSine).SetDelay(0.2f).SetRealTime().SetTarget(gameObject());
//
// Rules:
// - Time counts from the moment the tween is made; the start value is read when its delay is
//   over. A duration of 0 sets the end value and completes at the tween's first update.
// - Game-time tweens stand still at time scale 0; real-time tweens do not.
// - A tween bound to an object (SetTarget; the transform shortcuts bind themselves) keeps
//   running while the object is inactive, and dies without another write once the object is
//   destroyed. A tween bound to nothing dies at the next scene load.
// - Kill stops a tween without completing it; killing a finished tween does nothing. Tweens may
//   be made and killed from completion callbacks and setters; new ones start moving next frame.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/services/Ease.h"

namespace vk {

namespace detail {
struct TweenState;
}

// Handle to a tween; copies share it. An empty handle is safe to use and does nothing.
class Tween {
public:
    Tween() = default;

    // Set up right after making the tween.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetRealTime(bool realTime = true);   // advance in real time, unaffected by the time scale
    Tween& OnComplete(std::function<void()> call);
    Tween& SetTarget(const GameObject& object);
    Tween& SetTarget(const Component& component);   // dies with the component (or its object)

    bool IsActive() const;     // waiting or moving
    bool IsComplete() const;   // reached its end
    void Kill();
    explicit operator bool() const { return IsActive(); }

private:
    explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}
    std::shared_ptr<detail::TweenState> s_;
    friend class TweenSystem;
};

class TweenSystem : public EngineSystem {
public:
    TweenSystem() = default;
    ~TweenSystem() override;

    // The tween system of the current engine; nullptr when none was added (logged once).
    static TweenSystem* Current();

    void AfterUpdate() override;
    void BeforeSceneUnload() override;

    Tween Start(std::shared_ptr<detail::TweenState> state);
    // Kills the tweens bound to `object` (and to its descendants). Returns how many.
    int KillTweensOf(const GameObject& object, bool withChildren = true);
    void KillAll();
    // Tweens waiting or moving.
    size_t ActiveCount() const;

    // Internal: (re)binds a tween to an object for KillTweensOf.
    void Bind(detail::TweenState& state, const GameObject* object);

private:
    void Compact();
    void Unindex(detail::TweenState& state);

    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    std::unordered_map<const GameObject*, std::vector<detail::TweenState*>> byObject_;
};

namespace detail {

struct TweenState {
    enum class Phase { Waiting, Moving, Done, Killed };

    virtual ~TweenState() = default;
    virtual void Begin() = 0;                      // read the start value
    virtual void Apply(float eased, bool end) = 0;   // write; `end`: write the end value exactly

    Phase phase = Phase::Waiting;
    Ease ease = kDefaultEase;
    float duration = 0.0f;
    float delay = 0.0f;
    bool realTime = false;
    double bornGame = 0.0;
    double bornReal = 0.0;
    std::function<void()> onComplete;
    // Binding: the tween lives while `life` does.
    bool bound = false;
    std::shared_ptr<Life> life;
    Ref<GameObject> object;
    const GameObject* indexedUnder = nullptr;
    TweenSystem* system = nullptr;
};

template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

template <class T>
struct ValueTween : TweenState {
    std::function<T()> get;
    std::function<void(const T&)> set;
    T from{};
    T to{};
    void Begin() override { from = get(); }
    void Apply(float eased, bool end) override { set(end ? to : TweenLerp(from, to, eased)); }
};

Tween StartTween(std::shared_ptr<TweenState> state, float duration);

}  // namespace detail

namespace tween {

// Any value of float, vec2, vec3, vec4 (colours are vec4 r, g, b, a) or quat.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(const T&)>> set,
         const T& end, float duration) {
    auto s = std::make_shared<detail::ValueTween<T>>();
    s->get = std::move(get);
    s->set = std::move(set);
    s->to = end;
    return detail::StartTween(std::move(s), duration);
}

// World and local position, whole or one axis.
Tween Move(Transform& transform, const glm::vec3& end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
// Turns the transform to face `worldPoint` (as Transform::LookAt) from where it stands now.
Tween LookAt(Transform& transform, const glm::vec3& worldPoint, float duration, const glm::vec3& up = {0, 1, 0});

// Fades the alpha of a colour (an image, a canvas group, a text label) to `alpha`.
Tween Fade(std::function<glm::vec4()> getColour, std::function<void(const glm::vec4&)> setColour, float alpha,
           float duration);
// Writes `text` into a label over `duration`, one character (code point) at a time, linearly
// unless another ease is set. Rich-text tags ("<color=#FF0000>", "</b>") are written whole and
// do not count as characters.
Tween Typewriter(std::function<void(const std::string&)> setText, std::string text, float duration);

// Kills the tweens bound to `object` (and its descendants) in the current engine.
int KillTweensOf(const GameObject& object, bool withChildren = true);

}  // namespace tween

}  // namespace vk
