#pragma once
// The live copy of a scene manager of which only the first counts: the first copy made publishes
// itself; a later copy destroys its own object (it still gets its callbacks until the end of the
// frame, like anything destroyed).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

template <class T>
class SceneInstance {
public:
    T* Get() const { return live_.Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // In Awake: true when `self` became the live copy; otherwise its object is destroyed.
    bool Claim(T& self) {
        if (live_) {
            vk::Destroy(&self.gameObject());
            return false;
        }
        live_ = &self;
        return true;
    }
    // In OnDestroy: the live copy lets go; any other copy changes nothing.
    void Release(T& self) {
        if (live_.Get() == &self) live_.Reset();
    }

private:
    vk::Ref<T> live_;
};

}  // namespace game
