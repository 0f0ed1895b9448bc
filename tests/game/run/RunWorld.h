#pragma once
// A small headless battle for the run flow's tests: physics, tweens, input and the pool; "Area
// Bullets", the run manager, the experience manager with two orb stand-ins, and the follow camera
// on a rig. Tables are read from a temporary data folder; the saved coins and pick-up bonus are
// cleared before and after every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/services/Pool.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/CoreRegistration.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/run/CamManager.h"
#include "game/run/ExperienceManager.h"
#include "game/run/GameProcessManager.h"
#include "support/TempDir.h"

namespace run_test {

inline constexpr const char* kOrbSmall = "Test Orb Small";
inline constexpr const char* kOrbLarge = "Test Orb Large";
inline constexpr float kDt = 1.0f / 64.0f;   // exact in binary, so game time adds up exactly

// The game's data folder pointed at a temporary one for the life of the fixture.
class DataFolder {
public:
    DataFolder() {
        std::filesystem::create_directories(dir_.Path() / "MechaData");
        if (const char* old = std::getenv("VARKOTH_CONTENT_DIR")) old_ = old;
        setenv("VARKOTH_CONTENT_DIR", dir_.Path().c_str(), 1);
    }
    ~DataFolder() {
        if (old_.empty()) unsetenv("VARKOTH_CONTENT_DIR");
        else setenv("VARKOTH_CONTENT_DIR", old_.c_str(), 1);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_.File(name), std::ios::binary) << text;
    }

private:
    vk::test::TempDir dir_;
    std::string old_;
};

class World : public ::testing::Test {
protected:
    World() {
        ClearSaved();
        data.Write("MechaData/PlayerExpRequire.csv", "level,exp\n0,10\n1,20\n");
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        engine.AddSystem<vk::TweenSystem>();
        content::RegisterAll(engine);
        game::RegisterCore(engine);
        engine.RegisterTemplate(kOrbSmall, [](vk::GameObject&) {});
        engine.RegisterTemplate(kOrbLarge, [](vk::GameObject&) {});
        engine.RegisterScene("Battle", [this] { BuildBattle(); });
        engine.LoadSceneNow("Battle");
    }
    ~World() override {
        vk::Time::SetTimeScale(1.0f);
        game::GameProcessManager::DeveloperKeys = false;
        engine.LoadSceneNow("Empty");
        ClearSaved();
    }

    static void ClearSaved() {
        for (const char* key : {game::PrefsStorage::PrefsName::Coin, game::PrefsStorage::PrefsName::fExpGetRadius,
                                game::PrefsStorage::PrefsName::iAddWeaponAtStart})
            vk::Settings::Instance().DeleteKey(key);
    }

    void BuildBattle() {
        vk::GameObject::Create(game::ModelName::BulletArea);
        vk::GameObject::Create("Run Manager").AddComponent<game::GameProcessManager>();
        auto& exp = vk::GameObject::Create("Experience").AddComponent<game::ExperienceManager>();
        exp.ExpObj01 = kOrbSmall;
        exp.ExpObj05 = kOrbLarge;
        mecha = &vk::GameObject::Create("Mecha");
        vk::GameObject& rig = vk::GameObject::Create("Camera Rig");
        rig.transform().SetPosition({0.0f, 20.0f, -15.0f});
        vk::GameObject& main = vk::GameObject::Create("Main Camera", &rig.transform());
        vk::GameObject& orbit = vk::GameObject::Create("Orbit Camera", &rig.transform());
        main.SetActive(false);
        auto& cam = rig.AddComponent<game::CamManager>();
        cam.FollowTarget = mecha;
        cam.CameraMain = main.transform();
        cam.CameraRotate = orbit.transform();
    }

    game::GameProcessManager& RunManager() { return *game::GameProcessManager::Instance(); }
    game::ExperienceManager& Experience() { return *game::ExperienceManager::Instance(); }

    void Run(float seconds) {
        const int frames = int(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(kDt);
    }

    DataFolder data;
    vk::Engine engine;
    vk::LogCapture log;
    vk::GameObject* mecha = nullptr;
};

}  // namespace run_test
