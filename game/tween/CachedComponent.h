#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// The component that `cache` holds, else the one on the object now (kept for the next use, and
// looked up again while there is none).
template <class C>
C* CachedComponent(const vk::Component& self, vk::Ref<C>& cache) {
    if (!cache) cache = self.gameObject().template GetComponent<C>();
    return cache.Get();
}

}  // namespace game
