#pragma once
// What the small unit worlds of the battle (allies, enemies, tanks) are built on: the engine they
// share, the stand-in mecha, a box that stands for whatever a test needs in a place, frames for a
// time, and the count of the bullets in flight under "Area Bullets".
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemySpawnManager.h"

namespace vk::test {

// The stand-in mecha with its feet at `ground`: its body 1 above them, and the run state told both.
inline void PlaceStandInMecha(GameObject& mecha, const glm::vec3& ground) {
    mecha.transform().SetPosition(ground + glm::vec3(0.0f, 1.0f, 0.0f));
    game::ModelGamePlay::SetPlayerPosition(ground);
    game::ModelGamePlay::SetPlayerCenterPos(ground + glm::vec3(0.0f, 1.0f, 0.0f));
}

// A 2-unit box tagged "Player" with its aim point ("HitTransform", known to the run state), its
// feet at the origin.
inline GameObject& CreateStandInMecha() {
    GameObject& mecha = GameObject::Create("Mecha");
    mecha.SetTag(game::ModelTag::Player);
    mecha.AddComponent<BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
    GameObject& hit = GameObject::Create("HitTransform", &mecha.transform());
    game::ModelGamePlay::PlayerBodyTrans = hit.transform();
    PlaceStandInMecha(mecha, glm::vec3(0.0f));
    return mecha;
}

// A box collider tagged `tag` at `at`.
inline GameObject& CreateTaggedBox(const char* tag, const glm::vec3& at, const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject& o = GameObject::Create(std::string("Box ") + tag);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

// Frames of `dt` for `seconds` (rounded to the nearest frame).
inline void RunSeconds(Engine& engine, float seconds, float dt) {
    for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) engine.Frame(dt);
}

// The bullets switched on under "Area Bullets".
inline int ActiveBullets() {
    GameObject* area = GameObject::Find(game::ModelName::BulletArea);
    int n = 0;
    if (area)
        for (Transform* c : area->transform().Children())
            if (c->gameObject().ActiveInHierarchy()) ++n;
    return n;
}

// The engine of a small unit world: physics, tweens and the game's content (the world adds its
// own templates and its field scene, with the stand-in mecha and the spawner it needs), and the
// log caught from the start. At the end the time scale is back to 1 and the empty scene
// is loaded: the unload runs every OnDestroy, so the process-wide channels let go of the field.
class StandInWorld : public ::testing::Test {
protected:
    StandInWorld() {
        Physics::Install(engine);
        engine.AddSystem<TweenSystem>();
        content::RegisterAll(engine);
    }
    ~StandInWorld() override {
        Time::SetTimeScale(1.0f);
        engine.LoadSceneNow("Empty");
    }

    // The stand-in mecha with its feet at `ground`.
    void PlaceMecha(const glm::vec3& ground) { PlaceStandInMecha(*mecha, ground); }
    static GameObject& Box(const char* tag, const glm::vec3& at, const glm::vec3& size = glm::vec3(1.0f)) {
        return CreateTaggedBox(tag, at, size);
    }
    static int ActiveBullets() { return vk::test::ActiveBullets(); }

    Engine engine;
    LogCapture log;
    game::EnemySpawnManager* spawner = nullptr;
    GameObject* mecha = nullptr;
};

}  // namespace vk::test
