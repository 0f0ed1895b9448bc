#pragma once
// Where damage numbers are shown: each one is taken from the pool under this area.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class UIDamageNum;

class UIDamageNumArea : public vk::Component {
public:
    // Template carrying a UIDamageNum.
    std::string damageNumPrefab;

    // The number shown, or none when the template is missing.
    UIDamageNum* Add(int damage, const glm::vec3& worldPos, bool critical);
    // Shows damage moved by up to ± damage × jitter at random, to the nearest whole number
    // (halves to even).
    UIDamageNum* Add(int damage, float jitter, const glm::vec3& worldPos, bool critical);
};

}  // namespace game
