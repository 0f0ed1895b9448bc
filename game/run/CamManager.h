#pragma once
// The battle camera rig: from the run's start it follows the mecha every frame, keeping the offset
// the rig has to the mecha in the authored scene, and switches from the orbiting view camera to the
// main camera.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/TransformRef.h"

namespace game {

class CamManager : public vk::Component {
public:
    vk::Ref<vk::GameObject> FollowTarget;   // the mecha
    TransformRef CameraMain;
    TransformRef CameraRotate;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    glm::vec3 RelativePos() const { return relativePos_; }

    // Shows the orbiting view camera turning about the mecha at 1 degree per second of game time.
    void StartToRotateAroundMecha();

private:
    void OnGameStart();
    void Follow();
    vk::Routine RotateAroundMecha();

    glm::vec3 relativePos_{0.0f};
    std::function<void()> followAction_;
    vk::RoutineHandle rotateCam_;
};

}  // namespace game
