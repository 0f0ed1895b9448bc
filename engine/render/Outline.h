#pragma once
// Draws a coloured rim of `width` pixels around the meshes of its object and its children while
// enabled.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {

class Outline : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float width = 2.0f;   // pixels

    ~Outline() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Outline*>& All();
};

}  // namespace vk
