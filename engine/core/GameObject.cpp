/*
 * Forwards creation, component attachment and lookups to the current engine, which owns the
 * objects and their life cycle. Layer and persistence are plain fields checked here before they
 * are set. An object bound to an engine hands activation to that engine, since its children and
 * components must follow.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace vk {

bool IsComponentAlive(const Component* c) { return c && c->IsAlive(); }

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().CreateObject(name, parent);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Error("SetLayer: layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0-31");
        return;
    }
    layer_ = layer;
}

// Without an engine only the flag changes, so no component callback runs.
void GameObject::SetActive(bool active) {
    if (engine_) engine_->SetActive(*this, active);
    else activeSelf_ = active;
}

// Scene loads keep whole trees, so a child passes the request, true or false, up to its root.
void GameObject::SetPersistent(bool persistent) {
    if (transform_.Parent()) {
        log::Warning("SetPersistent: '" + name_ + "' is not a root object; its root is kept instead");
        transform_.Root().gameObject().SetPersistent(persistent);
        return;
    }
    persistent_ = persistent;
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    return Engine::Current().AttachComponent(*this, std::move(c));
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindAllWithTag(std::string_view tag) {
    return Engine::Current().FindAllWithTag(tag);
}

}  // namespace vk
