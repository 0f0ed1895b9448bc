#include "content/scenes/battle.h"

#include "content/scenes/battle_models.h"
#include "content/scenes/battle_parts.h"
#include "content/templates/enemies.h"
#include "content/templates/tanks.h"
#include "engine/core/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcess.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/AppManager.h"
#include "game/core/Constants.h"
#include "game/core/DataManager.h"
#include "game/core/SceneManagers.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/mecha/MechaNames.h"
#include "game/run/CamManager.h"
#include "game/run/ExperienceManager.h"
#include "game/run/GameProcessManager.h"
#include "game/run/Ground.h"
#include "game/run/NodesAirWallManager.h"

namespace content::battle {
namespace {

using vk::GameObject;

constexpr float kWallHeight = 6.0f;
constexpr float kGroundGap = 0.1f;
constexpr float kWallThickness = 2.0f;
// The camera rig's offset from the mecha, fixed by where both stand in the scene.
const glm::vec3 kRigOffset{0.0f, 22.0f, -14.0f};
constexpr float kCameraPitch = 56.0f;
constexpr float kPortraitAspect = 9.0f / 16.0f;   // the phone the view is framed for

void BuildLighting() {
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    auto& light = sun.AddComponent<vk::Light>();
    light.type = vk::LightType::Directional;
    light.intensity = 1.1f;
    light.shadows = true;
    vk::RenderSettings::Get().ambientLight = {0.42f, 0.44f, 0.48f};
}

void BuildField() {
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<game::Ground>();
    auto& box = ground.AddComponent<vk::BoxCollider>();
    // Its top lies a little below the mecha's soles, so walking drags on nothing.
    box.SetCenter({0.0f, -0.5f - kGroundGap, 0.0f});
    box.SetSize({kFieldWidth + 2.0f * kWallThickness, 1.0f, kFieldLength + 2.0f * kWallThickness});
    battle_model::BuildFloor(ground, {kFieldWidth + 20.0f, kFieldLength + 20.0f});

    // See-through walls close the field; the mecha bumps into them. They stand as one wall, the
    // first and only node of the wall chain, whose look flows along the band.
    struct Wall {
        const char* name;
        glm::vec3 centre;
        glm::vec3 size;
    };
    const float hx = kFieldWidth * 0.5f + kWallThickness * 0.5f;
    const float hz = kFieldLength * 0.5f + kWallThickness * 0.5f;
    const Wall walls[] = {
        {"Wall North", {0.0f, kWallHeight * 0.5f, hz}, {kFieldWidth + 2.0f * kWallThickness, kWallHeight, kWallThickness}},
        {"Wall South", {0.0f, kWallHeight * 0.5f, -hz}, {kFieldWidth + 2.0f * kWallThickness, kWallHeight, kWallThickness}},
        {"Wall East", {hx, kWallHeight * 0.5f, 0.0f}, {kWallThickness, kWallHeight, kFieldLength}},
        {"Wall West", {-hx, kWallHeight * 0.5f, 0.0f}, {kWallThickness, kWallHeight, kFieldLength}},
    };
    GameObject& wallRoot = GameObject::Create("Walls");
    GameObject& airWall = GameObject::Create("Air Wall", &wallRoot.transform());
    for (const Wall& w : walls) {
        GameObject& o = GameObject::Create(w.name, &airWall.transform());
        o.transform().SetPosition(w.centre);
        o.AddComponent<vk::BoxCollider>().SetSize(w.size);
    }
    battle_model::BuildAirWalls(airWall, {kFieldWidth, kFieldLength}, kWallHeight);
    wallRoot.AddComponent<game::NodesAirWallManager>().AirWalls = {&airWall};
}

void BuildManagers() {
    // Every bullet flies under this object, which stays at the origin.
    GameObject::Create(game::ModelName::BulletArea);

    GameObject::Create("Run Manager").AddComponent<game::GameProcessManager>();
    vk::Engine::Current().Instantiate(game::GameAudioManager::kTemplateName);

    auto& exp = GameObject::Create("Experience Manager").AddComponent<game::ExperienceManager>();
    exp.ExpObj01 = EnemyTemplates::ExpOrbSmall;
    exp.ExpObj05 = EnemyTemplates::ExpOrbLarge;

    // The spawn area spans the field inside the walls. Its box is only the spawner's bounds: it
    // stays switched off, out of the physics world, for a box over the whole field would have
    // every soldier's capsule tested against it every step.
    GameObject& area = GameObject::Create("Spawn Area");
    area.SetLayer(vk::Physics::kIgnoreRaycastLayer);
    auto& box = area.AddComponent<vk::BoxCollider>();
    box.SetSize({kFieldWidth - 4.0f, 1.0f, kFieldLength - 4.0f});
    box.SetTrigger(true);
    box.SetEnabled(false);
    auto& spawner = GameObject::Create("Enemy Spawner").AddComponent<game::EnemySpawnManager>();
    spawner.EnemyPFList = {EnemyTemplates::SoldierRifle, EnemyTemplates::SoldierGunner};
    spawner.EnemyTankPFList = {TankTemplates::Gatlin, TankTemplates::MG, TankTemplates::Rifle,
                               TankTemplates::Apocalypse, TankTemplates::Rocket, TankTemplates::Mortar};
    spawner.SpawnPoints = {area.transform()};
}

void BuildCameraRig(GameObject& mechaBody) {
    GameObject& rig = GameObject::Create("Camera Rig");
    rig.transform().SetPosition(mechaBody.transform().Position() + kRigOffset);
    GameObject& main = GameObject::Create("Main Camera", &rig.transform());
    main.SetTag("MainCamera");
    main.transform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    auto& cam = main.AddComponent<vk::Camera>();
    cam.fieldOfView = 60.0f;
    // A window taller than the phone's 9:16 sees as much of the field sideways as the phone does.
    cam.narrowestAspect = kPortraitAspect;
    cam.backgroundColor = {0.62f, 0.72f, 0.82f, 1.0f};
    main.AddComponent<vk::AudioListener>();
    // The scene's look is the Medium one; the application manager swaps in the saved level's.
    auto& volume = main.AddComponent<vk::PostProcessVolume>();
    const auto& levels = game::DataManager::QualityData().qualityInfos;
    if (const size_t medium = size_t(game::QualityData::QualityLevelType::Medium); medium < levels.size())
        volume.profile = levels[medium].profile;
    auto& cameras = main.AddComponent<game::CameraManager>();
    cameras.main = &cam;
    cameras.postProcessVolume = &volume;
    // The orbiting view camera, shown only when the run manager asks for it.
    GameObject& orbit = GameObject::Create("Orbit Camera", &rig.transform());
    orbit.transform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    auto& orbitCam = orbit.AddComponent<vk::Camera>();
    orbitCam.fieldOfView = 60.0f;
    orbitCam.narrowestAspect = kPortraitAspect;
    orbit.SetActive(false);

    auto& follow = rig.AddComponent<game::CamManager>();
    follow.FollowTarget = &mechaBody;
    follow.CameraMain = main.transform();
    follow.CameraRotate = orbit.transform();
}

// The application shell, after the camera manager so that the saved quality level finds its volume.
void BuildShell() {
    GameObject& game = GameObject::Create("Game Manager");
    game.AddComponent<game::GameManager>();
    GameObject::Create("Debris Area", &game.transform());
    GameObject::Create("FX Area", &game.transform());
    GameObject::Create("App Manager").AddComponent<game::AppManager>();
}

void Build() {
    BuildLighting();
    BuildField();
    BuildManagers();
    GameObject* mecha = vk::Engine::Current().Instantiate(game::MechaNames::MechaTemplate, glm::vec3(0.0f),
                                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    vk::Transform* body = mecha ? mecha->transform().Find(game::MechaNames::Body) : nullptr;
    if (!body) {
        vk::log::Error(std::string("The battle has no mecha: template \"") + game::MechaNames::MechaTemplate +
                       "\" is missing or has no \"" + game::MechaNames::Body + "\"");
        return;
    }
    BuildCameraRig(body->gameObject());
    BuildShell();
    BuildFieldParts();
    BuildAllies();
    BuildInterface();
}

}  // namespace

void Register(vk::Engine& engine) {
    RegisterEnemyTemplates(engine);
    engine.RegisterScene(kSceneName, Build);
}

}  // namespace content::battle
