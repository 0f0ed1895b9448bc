#pragma once
// Behaviour attached to a GameObject. The engine calls the virtual callbacks below; each call is
// guarded, so an exception that escapes one is logged with the component's name and the frame
// goes on.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vk {

class GameObject;
class Component;
class Transform;
namespace detail {
template <class T> void PrepareComponent(Component& c);
template <class T> T* As(Component* c);
}  // namespace detail
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    // A disabled component gets no frame callbacks, but its routines and timers go on.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool Awoken() const { return awoken_; }
    bool Started() const { return started_; }

    // Readable name for logs: the object's name and the component's type.
    std::string DebugName() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    // Timed routines owned by this component. They end when the object is deactivated or
    // destroyed, not when the component is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Repeating timers by method, in game time. The key names the method so it can be cancelled;
    // the call itself should be a virtual call so it reaches the most-derived override.
    void Invoke(const std::string& key, std::function<void()> call, float delay);
    void InvokeRepeating(const std::string& key, std::function<void()> call, float delay, float period);
    void CancelInvoke(const std::string& key);
    void CancelInvoke();
    bool IsInvoking(const std::string& key) const;
    bool IsInvoking() const;

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // The frame callbacks a component type overrides, so that the engine calls only those.
    enum FrameCallback : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    template <class T> static constexpr std::uint8_t FrameCallbacksOf();

private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // OnEnable delivered and OnDisable not yet
    bool listed_ = false;          // in the engine's lists of frame callbacks
    bool flushed_ = false;         // being freed by the destroy flush
    std::uint8_t callbacks_ = kFixedUpdate | kUpdate | kLateUpdate;
    std::uint32_t typeId_ = 0;      // the type it was made as; 0: unknown
    std::uint64_t wakeOrder_ = 0;   // the engine calls components in the order they woke
    int routineCount_ = 0;          // routines started since its routines were last stopped
    friend class Engine;
    friend class GameObject;
    template <class T> friend void detail::PrepareComponent(Component& c);
    template <class T> friend T* detail::As(Component* c);
};

// A callback counts as overridden unless the type plainly inherits the empty one (a hidden or
// overloaded name counts as overridden).
template <class T>
constexpr std::uint8_t Component::FrameCallbacksOf() {
    constexpr bool fixed =
        !requires { &T::FixedUpdate; } || !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    constexpr bool update = !requires { &T::Update; } || !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    constexpr bool late =
        !requires { &T::LateUpdate; } || !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return std::uint8_t((fixed ? kFixedUpdate : 0) | (update ? kUpdate : 0) | (late ? kLateUpdate : 0));
}

namespace detail {
// A small number per component type, handed out on first use.
std::uint32_t NewComponentTypeId();
template <class T> std::uint32_t ComponentTypeId() {
    static const std::uint32_t id = NewComponentTypeId();
    return id;
}

template <class T> void PrepareComponent(Component& c) {
    c.callbacks_ = Component::FrameCallbacksOf<T>();
    c.typeId_ = ComponentTypeId<T>();
}

// c as a T, or nullptr. Whether a component type is a T is worked out once per pair of types (with
// dynamic_cast) and kept, so finding components by type costs no cast. Main thread only.
template <class T> T* As(Component* c) {
    if (!c) return nullptr;
    const std::uint32_t id = c->typeId_;
    if (id == 0) return dynamic_cast<T*>(c);
    static std::vector<std::int8_t> known;   // by type id: 0 not yet known, 1 a T, -1 not
    if (id >= known.size()) known.resize(id + 1, 0);
    std::int8_t& k = known[id];
    if (k == 0) k = dynamic_cast<T*>(c) ? 1 : -1;
    if (k < 0) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}
}  // namespace detail

}  // namespace vk

#include "engine/core/GameObject.h"

namespace vk {
inline Transform& Component::transform() const { return owner_->transform(); }
inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && IsAlive();
}
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace vk
