#pragma once
// Camera shake: a source emits an impulse that makes every camera with a non-zero impulse gain
// tremble for a while, weaker with distance from the source. The shake moves only what is drawn,
// not the camera's transform, so world-to-screen queries stay put.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {

class CameraImpulseSource : public Component {
public:
    float amplitude = 0.25f;   // world units at full force
    float frequency = 18.0f;   // trembles per second
    float duration = 0.35f;    // seconds, fading out
    float radius = 0.0f;       // 0: felt everywhere at full strength; else none beyond this distance

    void GenerateImpulse(float force = 1.0f);
};

namespace impulse {
// Shake offset for a camera at `listener` now (scaled game time); render use.
glm::vec3 OffsetAt(const glm::vec3& listener);
void ClearAll();
int ActiveCount();
}  // namespace impulse

}  // namespace vk
