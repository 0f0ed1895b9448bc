#pragma once
// A pop that plays a list of steps (alpha, scale and offset at each, with the time and ease of
// the move to the next) through its alpha, scale and position tweens (its own, else the first on a
// child), then removes itself.
// The steps wait in real time.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/services/Ease.h"

namespace vk {
class Text;
}

namespace game {

struct AudioData;

class UIHudItem : public vk::Component {
public:
    struct StepInfo {
        float alpha = 1.0f;
        float scale = 1.0f;
        glm::vec2 offset{0.0f};
        vk::Ease ease = vk::Ease::Linear;
        float time = 0.0f;   // seconds of the move to the next step
    };

    vk::Ref<vk::Text> text;            // optional
    std::shared_ptr<AudioData> audio;  // optional
    std::vector<StepInfo> stepInfos;

    int Point() const { return point; }
    // Also writes "+ v" into the label.
    void SetPoint(int v);
    void In();

private:
    vk::Routine Animate();

    int point = 0;
};

}  // namespace game
