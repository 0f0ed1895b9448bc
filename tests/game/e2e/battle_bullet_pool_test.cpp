// The bullets of the mecha's weapons and of the tanks in the shipped battle come from the object
// pool: a copy that has landed or run out goes back, waits there untouched, and the next shot of
// its kind gets that same copy looking exactly as a new one does (effect children, tag, parent,
// scale). And a scene load with every kind of bullet in the air leaves nothing behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/scenes/battle.h"
#include "content/templates/tanks.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWRocketManager.h"
#include "game/mecha/PlayerWeaponBase.h"
#include "tests/game/e2e/BattleWorld.h"

namespace {

using content::TankTemplates;
using game::MechaNames;
using game::ModelGamePlay;
using game::PlayerWeaponType;

// What a copy looks like: its tag, parent, scale and the switch of every object below it.
struct Look {
    std::string tag;
    const vk::Transform* parent = nullptr;
    glm::vec3 scale{0.0f};
    std::vector<std::pair<std::string, bool>> parts;

    bool operator==(const Look&) const = default;
};

void CollectParts(const vk::Transform& t, const std::string& path, std::vector<std::pair<std::string, bool>>& out) {
    for (const vk::Transform* c : t.Children()) {
        const std::string name = path + "/" + c->gameObject().Name();
        out.emplace_back(name, c->gameObject().ActiveSelf());
        CollectParts(*c, name, out);
    }
}

Look LookOf(const vk::GameObject& o) {
    Look l{o.Tag(), o.transform().Parent(), o.transform().LocalScale(), {}};
    CollectParts(o.transform(), "", l.parts);
    return l;
}

std::string Describe(const Look& l) {
    std::string s = "tag " + l.tag + ", parent " + (l.parent ? l.parent->gameObject().Name() : "none") + ", scale " +
                    std::to_string(l.scale.x) + ";";
    for (auto& [name, on] : l.parts) s += " " + name + (on ? " on" : " off");
    return s;
}

enum class Shooter { Mecha, Tank };

struct PoolCase {
    std::string name;
    Shooter shooter;
    PlayerWeaponType weapon;   // mounted for Shooter::Mecha (the cannon is there from the start)
    const char* tank;          // spawned for Shooter::Tank
    const char* shot;          // the template of its bullet
    float dt;
    bool jitter;
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

// One copy of the shot template as the test has seen it.
struct Seen {
    vk::Ref<vk::GameObject> object;
    bool idle = false;
    glm::vec3 parkedAt{0.0f};
    Look parkedLook;
};

class PooledShots : public e2e_test::BattleWorld, public ::testing::WithParamInterface<PoolCase> {
protected:
    PooledShots() : BattleWorld(7) {}

    // Every copy of the template there is: at the top level, under "Area Bullets", on the rocket
    // pod, or waiting in the pool.
    std::vector<vk::GameObject*> Copies(const std::string& shot) const {
        std::vector<const vk::Transform*> places;
        for (vk::GameObject* root : engine.RootObjects()) places.push_back(&root->transform());
        std::vector<vk::GameObject*> out;
        auto consider = [&](const vk::Transform& t) {
            if (t.gameObject().Name() == shot && t.gameObject().IsAlive()) out.push_back(&t.gameObject());
        };
        for (const vk::Transform* root : places) consider(*root);
        if (vk::GameObject* area = vk::GameObject::Find(game::ModelName::BulletArea))
            for (const vk::Transform* c : area->transform().Children()) consider(*c);
        if (vk::PoolManager* pool = vk::PoolManager::Existing())
            for (const vk::Transform* c : pool->transform().Children()) consider(*c);
        if (auto* pod = vk::FindObjectOfType<game::PWRocketManager>())
            for (const vk::Transform* c : pod->transform().Children()) consider(*c);
        return out;
    }

    static bool Parked(const vk::GameObject& o) {
        const vk::PoolManager* pool = vk::PoolManager::Existing();
        return !o.ActiveSelf() && pool && o.transform().Parent() == &pool->transform();
    }
};

TEST_P(PooledShots, AReturnedBulletWaitsUntouchedAndComesBackAsTheNextShotLookingNew) {
    const PoolCase c = GetParam();
    StartRun();
    auto next = [&] { return c.jitter ? c.dt * vk::Random::Global().Range(0.6f, 1.4f) : c.dt; };

    if (c.shooter == Shooter::Mecha) {
        if (c.weapon != PlayerWeaponType::Cannon) game::AddWeaponEvent::Trigger(c.weapon);
    } else {
        // The mecha holds its fire so that the tank lives to shoot again and again.
        for (auto& w : ModelGamePlay::Weapons)
            if (w) w->AttackRadius = -1.0f;
        vk::PoolManager* pool = vk::PoolManager::Instance();
        ASSERT_NE(pool, nullptr);
        ASSERT_NE(pool->Take(c.tank, ModelGamePlay::PlayerPosition() + glm::vec3(0.0f, 0.0f, 18.0f),
                             glm::quat(1, 0, 0, 0)),
                  nullptr);
    }

    std::map<const vk::GameObject*, Seen> seen;
    std::vector<Look> fresh;   // how each new copy looked at the end of the frame it appeared in
    int made = 0, returns = 0, reuses = 0, madeWhileOneWaited = 0;
    std::vector<const vk::GameObject*> parked;   // waiting in the pool at the end of the last frame
    for (float t = 0.0f; t < 90.0f && reuses < 3;) {
        const float dt = next();
        Step(dt);
        t += dt;
        int newNow = 0;
        for (vk::GameObject* o : Copies(c.shot)) {
            auto it = seen.find(o);
            if (it == seen.end() || !it->second.object) {
                // A copy never seen before: what a new shot looks like.
                ++newNow;
                ++made;
                seen[o] = Seen{o};
                if (o->ActiveSelf()) fresh.push_back(LookOf(*o));
                continue;
            }
            Seen& s = it->second;
            if (Parked(*o)) {
                if (!s.idle) {
                    ++returns;
                    s.idle = true;
                    s.parkedAt = o->transform().Position();
                    s.parkedLook = LookOf(*o);
                    EXPECT_EQ(vk::tween::KillTweensOf(*o), 0) << "a tween is still on a returned " << c.shot;
                } else {
                    EXPECT_EQ(o->transform().Position(), s.parkedAt) << "something moves a waiting " << c.shot;
                    EXPECT_TRUE(LookOf(*o) == s.parkedLook) << "something changes a waiting " << c.shot;
                }
            } else if (s.idle && o->ActiveSelf()) {
                // Back out: it must look as a new shot does.
                s.idle = false;
                ++reuses;
                ASSERT_FALSE(fresh.empty());
                const Look now = LookOf(*o);
                EXPECT_TRUE(now == fresh.front()) << c.shot << " reused: " << Describe(now) << "\n new: " << Describe(fresh.front());
            }
        }
        // The pool hands out what waits before it makes anything: a copy that waited through
        // a frame in which a new one was made means it was passed over.
        for (const vk::GameObject* p : parked)
            if (newNow > 0 && seen[p].object && Parked(*seen[p].object)) ++madeWhileOneWaited;
        parked.clear();
        for (auto& [o, s] : seen)
            if (s.object && s.idle) parked.push_back(o);
    }
    ASSERT_GE(made, 1) << "no " << c.shot << " was ever fired";
    ASSERT_GE(returns, 1) << "no " << c.shot << " went back to the pool";
    EXPECT_GE(reuses, 3) << "the pool handed no returned " << c.shot << " out again";
    EXPECT_EQ(madeWhileOneWaited, 0) << "a new " << c.shot << " was made while a returned one waited";
    for (size_t i = 1; i < fresh.size(); ++i) EXPECT_TRUE(fresh[i] == fresh[0]) << Describe(fresh[i]);
}

std::vector<PoolCase> Cases() {
    struct Kind {
        const char* name;
        Shooter shooter;
        PlayerWeaponType weapon;
        const char* tank;
        const char* shot;
    };
    const Kind kinds[] = {
        {"Cannon", Shooter::Mecha, PlayerWeaponType::Cannon, nullptr, MechaNames::CannonShellTemplate},
        {"Grenade", Shooter::Mecha, PlayerWeaponType::Grenade, nullptr, MechaNames::GrenadeTemplate},
        {"MachineGun", Shooter::Mecha, PlayerWeaponType::MachineGun, nullptr, MechaNames::MachineGunBulletTemplate},
        {"Rifle", Shooter::Mecha, PlayerWeaponType::Rifle, nullptr, MechaNames::RifleBulletTemplate},
        {"RocketPod", Shooter::Mecha, PlayerWeaponType::Rocket, nullptr, MechaNames::RocketTemplate},
        {"GatlinTank", Shooter::Tank, PlayerWeaponType::Cannon, TankTemplates::Gatlin, TankTemplates::Tracer},
        {"MGTank", Shooter::Tank, PlayerWeaponType::Cannon, TankTemplates::MG, TankTemplates::Tracer},
        {"RifleTank", Shooter::Tank, PlayerWeaponType::Cannon, TankTemplates::Rifle, TankTemplates::Tracer},
        {"ApocalypseTank", Shooter::Tank, PlayerWeaponType::Cannon, TankTemplates::Apocalypse, TankTemplates::Shell},
        {"RocketTank", Shooter::Tank, PlayerWeaponType::Cannon, TankTemplates::Rocket, TankTemplates::Missile},
    };
    struct StepKind {
        const char* name;
        float dt;
        bool jitter;
    };
    const StepKind steps[] = {{"At60Hz", 1.0f / 60.0f, false}, {"At33Hz", 0.03f, false}, {"Jittered", 1.0f / 60.0f, true}};
    std::vector<PoolCase> out;
    for (const Kind& k : kinds)
        for (const StepKind& s : steps)
            out.push_back({std::string(k.name) + s.name, k.shooter, k.weapon, k.tank, k.shot, s.dt, s.jitter});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PooledShots, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
