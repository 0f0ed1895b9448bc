#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace vk {

class Component;
class Engine;

bool IsComponentAlive(const Component* c);

namespace detail {
// Records what the engine needs to know about a new component of type T (Component.h).
template <class T> void PrepareComponent(Component& c);
template <class T> T* As(Component* c);
}  // namespace detail

class GameObject : public Object {
public:
    ~GameObject() override;

    // Makes an object in the current engine (under parent when given). Made inside a scene or
    // template builder it comes alive with the rest of what the builder makes.
    static GameObject& Create(const std::string& name, Transform* parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Keeps this root object (and its children) through scene loads.
    void SetPersistent(bool persistent = true);
    bool Persistent() const { return persistent_; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Scene queries on the current engine. Objects that are destroyed (even before the end of
    // the frame) are never found; Find and FindWithTag see active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindAllWithTag(std::string_view tag);

private:
    explicit GameObject(std::string name);
    Component& Attach(std::unique_ptr<Component> c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;   // cached; valid once live
    bool live_ = false;                // false while a builder is still making it
    bool persistent_ = false;
    bool flushed_ = false;             // being freed by the destroy flush
    size_t index_ = 0;                 // slot in the engine's object list
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    Engine* engine_ = nullptr;
    friend class Engine;
    friend class Transform;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    detail::PrepareComponent<T>(*c);
    return static_cast<T&>(Attach(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (IsComponentAlive(c.get()))
            if (auto* t = detail::As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (IsComponentAlive(c.get()))
            if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_ && live_)) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_.Children())
        if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_ && live_)) return out;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_.Children())
        for (T* c : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

}  // namespace vk

#include "engine/core/Component.h"
