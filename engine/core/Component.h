#pragma once
// Behaviour attached to a GameObject. The engine calls the virtual callbacks below; each call is
// guarded, so an exception that escapes one is logged with the component's name and the frame
// goes on.
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vk {

class GameObject;
class Transform;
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

private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // OnEnable delivered and OnDisable not yet
    friend class Engine;
    friend class GameObject;
};

}  // namespace vk

#include "engine/core/GameObject.h"

namespace vk {
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace vk
