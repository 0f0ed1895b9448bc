#pragma once
// Scene components that publish the scene's camera, post-processing volume and effect areas.
// Each publishes itself when created; the one created last wins.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"
#include "game/core/TransformRef.h"

namespace game {

class CameraManager : public vk::Component {
public:
    static inline vk::Ref<CameraManager> instance;

    // Set in the scene.
    vk::Ref<vk::Camera> main;
    vk::Ref<vk::PostProcessVolume> postProcessVolume;

    void Awake() override { instance = this; }
};

class GameManager : public vk::Component {
public:
    static inline vk::Ref<GameManager> instance;

    // The children "Debris Area" and "FX Area" of the game manager's object, found on first use
    // and kept; none while missing (looked for again at the next use).
    static vk::Transform* DebrisArea();
    static vk::Transform* FxArea();

    void Awake() override { instance = this; }

private:
    static vk::Transform* Area(TransformRef GameManager::*area, const char* name);
    TransformRef debrisArea;
    TransformRef fxArea;
};

}  // namespace game
