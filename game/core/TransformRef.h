#pragma once
// A weak reference to a scene object's transform: reads as none once the object is destroyed.
#include "engine/core/GameObject.h"

namespace game {

class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(vk::Transform* t) : object_(t ? &t->gameObject() : nullptr) {}
    TransformRef(vk::Transform& t) : object_(&t.gameObject()) {}

    vk::Transform* Get() const {
        vk::GameObject* o = object_.Get();
        return o ? &o->transform() : nullptr;
    }
    vk::Transform* operator->() const { return Get(); }
    vk::Transform& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const TransformRef& o) const { return Get() == o.Get(); }
    bool operator==(const vk::Transform* t) const { return Get() == t; }

private:
    vk::Ref<vk::GameObject> object_;
};

}  // namespace game
