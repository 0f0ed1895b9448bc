// The bullets of the mecha's weapons and of the tanks in the shipped battle come from the object
// pool: a copy that has landed or run out goes back, waits there untouched, and the next shot of
// its kind gets that same copy, switched on looking exactly as the template is authored (effect
// children, tag, scale). And a scene load with every kind of bullet in the air leaves nothing
// behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/battle.h"
#include "content/templates/tanks.h"
#include "engine/core/Time.h"
#include "engine/services/Pool.h"
#include "engine/services/Tween.h"
#include "game/core/Commands.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWRocketManager.h"
#include "game/mecha/PlayerWeaponBase.h"
#include "game/run/GameProcessManager.h"
#include "support/ShippedGame.h"

namespace {

using content::TankTemplates;
using game::MechaNames;
using game::ModelGamePlay;
using game::PlayerWeaponType;

// What a copy looks like: its tag, scale and the switch of every object below it.
struct Look {
    std::string tag;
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
    Look l{o.Tag(), o.transform().LocalScale(), {}};
    CollectParts(o.transform(), "", l.parts);
    return l;
}

std::string Describe(const Look& l) {
    std::string s = "tag " + l.tag + ", scale " + std::to_string(l.scale.x) + ";";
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
    vk::test::FrameStep step;
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

// Every copy of a shot template there is: at the top level, under "Area Bullets", on the rocket
// pod, or waiting in the pool.
std::vector<vk::GameObject*> Copies(const vk::Engine& engine, const std::string& shot) {
    std::vector<vk::GameObject*> out;
    auto consider = [&](const vk::Transform& t) {
        if (t.gameObject().Name() == shot && t.gameObject().IsAlive()) out.push_back(&t.gameObject());
    };
    for (vk::GameObject* root : engine.RootObjects()) consider(root->transform());
    if (vk::GameObject* area = vk::GameObject::Find(game::ModelName::BulletArea))
        for (const vk::Transform* c : area->transform().Children()) consider(*c);
    if (vk::PoolManager* pool = vk::PoolManager::Existing())
        for (const vk::Transform* c : pool->transform().Children()) consider(*c);
    if (auto* pod = vk::FindObjectOfType<game::PWRocketManager>())
        for (const vk::Transform* c : pod->transform().Children()) consider(*c);
    return out;
}

bool Parked(const vk::GameObject& o) {
    const vk::PoolManager* pool = vk::PoolManager::Existing();
    return !o.ActiveSelf() && pool && o.transform().Parent() == &pool->transform();
}

// Hands a copy's look over each time the copy is switched on again.
class LookProbe : public vk::Component {
public:
    std::function<void(const Look&)> onEnable;
    void OnEnable() override {
        if (onEnable) onEnable(LookOf(gameObject()));
    }
};

// Watches the copies of one shot template frame by frame: a copy that goes back must wait
// untouched (no tween on it, nothing moving or switching it); a copy lent out again must be
// switched on looking as the template is authored; and the pool makes nothing new while a
// returned copy waits.
class ShotWatch {
public:
    explicit ShotWatch(vk::Engine& engine, std::string shot) : shot_(std::move(shot)), reused_(std::make_shared<Lent>()) {
        if (vk::GameObject* model = engine.Instantiate(shot_)) {
            reused_->authored = LookOf(*model);
            vk::Destroy(model);
        }
    }

    void AfterFrame(const vk::Engine& engine) {
        int newNow = 0;
        for (vk::GameObject* o : Copies(engine, shot_)) {
            auto it = seen_.find(o);
            if (it == seen_.end() || !it->second.object) {
                ++newNow;
                ++made;
                seen_[o] = Seen{o};
                auto& probe = o->AddComponent<LookProbe>();
                probe.onEnable = [r = reused_, shot = shot_](const Look& now) {
                    ++r->count;
                    EXPECT_TRUE(now == r->authored)
                        << shot << " lent again: " << Describe(now) << "\n authored: " << Describe(r->authored);
                };
                continue;
            }
            Seen& s = it->second;
            if (Parked(*o)) {
                if (!s.idle) {
                    ++returns;
                    s.idle = true;
                    s.parkedAt = o->transform().Position();
                    s.parkedLook = LookOf(*o);
                    EXPECT_EQ(vk::tween::KillTweensOf(*o), 0) << "a tween is still on a returned " << shot_;
                } else {
                    EXPECT_EQ(o->transform().Position(), s.parkedAt) << "something moves a waiting " << shot_;
                    EXPECT_TRUE(LookOf(*o) == s.parkedLook) << "something changes a waiting " << shot_;
                }
            } else {
                s.idle = false;
            }
        }
        // The pool hands out what waits before it makes anything: a copy that waited through a
        // frame in which a new one was made was passed over.
        for (const vk::GameObject* p : parked_) {
            const Seen& s = seen_[p];
            if (newNow > 0 && s.object && s.idle && Parked(*s.object)) ++madeWhileOneWaited;
        }
        parked_.clear();
        for (auto& [o, s] : seen_)
            if (s.object && s.idle) parked_.push_back(o);
    }

    const std::string& Shot() const { return shot_; }
    // Copies lent out again.
    int Reuses() const { return reused_->count; }

    int made = 0, returns = 0, madeWhileOneWaited = 0;

private:
    struct Seen {
        vk::Ref<vk::GameObject> object;
        bool idle = false;
        glm::vec3 parkedAt{0.0f};
        Look parkedLook;
    };
    struct Lent {
        Look authored;
        int count = 0;
    };
    std::string shot_;
    std::shared_ptr<Lent> reused_;   // shared with the probes, which may outlive the watch
    std::map<const vk::GameObject*, Seen> seen_;
    std::vector<const vk::GameObject*> parked_;
};

class BulletBattle : public ::testing::Test {
protected:
    explicit BulletBattle(vk::test::ShippedGameOptions options) : app(std::move(options)) {}

    vk::test::ShippedGame app;
};

class PooledShots : public BulletBattle, public ::testing::WithParamInterface<PoolCase> {
protected:
    PooledShots() : BulletBattle({.seed = 7u, .step = GetParam().step}) {}
};

// A tank of the kind, 18 units ahead of the mecha.
bool SpawnTank(const char* kind, const glm::vec3& offset = {0.0f, 0.0f, 18.0f}) {
    vk::PoolManager* pool = vk::PoolManager::Instance();
    return pool && pool->Take(kind, ModelGamePlay::PlayerPosition() + offset, glm::quat(1, 0, 0, 0)) != nullptr;
}

TEST_P(PooledShots, AReturnedBulletWaitsUntouchedAndComesBackAsTheNextShotLookingNew) {
    const PoolCase c = GetParam();
    app.LaunchRun();

    if (c.shooter == Shooter::Mecha) {
        if (c.weapon != PlayerWeaponType::Cannon) game::AddWeaponEvent::Trigger(c.weapon);
    } else {
        // The mecha holds its fire so that the tank lives to shoot again and again.
        for (auto& w : ModelGamePlay::Weapons)
            if (w) w->AttackRadius = -1.0f;
        ASSERT_TRUE(SpawnTank(c.tank));
    }

    ShotWatch watch(app.Engine(), c.shot);
    for (float t = 0.0f; t < 90.0f && watch.Reuses() < 3;) {
        const float dt = app.NextStep();
        app.Step(dt);
        t += dt;
        watch.AfterFrame(app.Engine());
    }
    ASSERT_GE(watch.made, 1) << "no " << c.shot << " was ever fired";
    // A copy can go back and be lent out again within one frame (a volley's next shot in the
    // frame its older bullet returns), unseen between frames; being lent again proves it went back.
    ASSERT_GE(watch.returns + watch.Reuses(), 1) << "no " << c.shot << " went back to the pool";
    EXPECT_GE(watch.Reuses(), 3) << "the pool handed no returned " << c.shot << " out again";
    EXPECT_EQ(watch.madeWhileOneWaited, 0) << "a new " << c.shot << " was made while a returned one waited";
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
    std::vector<PoolCase> out;
    for (const Kind& k : kinds)
        for (const vk::test::FrameStep& s : vk::test::kFrameSteps)
            out.push_back({std::string(k.name) + s.name, k.shooter, k.weapon, k.tank, k.shot, s});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PooledShots, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Every kind of bullet in the air at once: all the weapons mounted and one tank of each firing kind
// around the mecha.
class BulletsInTheAir : public BulletBattle {
protected:
    BulletsInTheAir() : BulletBattle({.seed = 11u, .step = vk::test::kJittered}) {}

    void StartRun() {
        app.LaunchRun();
        for (const char* shot : {MechaNames::CannonShellTemplate, MechaNames::GrenadeTemplate,
                                 MechaNames::MachineGunBulletTemplate, MechaNames::RifleBulletTemplate,
                                 MechaNames::RocketTemplate, TankTemplates::Tracer, TankTemplates::Shell,
                                 TankTemplates::Missile})
            watches.emplace_back(app.Engine(), shot);
    }

    // Keeps one living tank of every firing kind around the mecha.
    void KeepTanks() {
        const char* kinds[] = {TankTemplates::Gatlin, TankTemplates::MG, TankTemplates::Rifle, TankTemplates::Apocalypse,
                               TankTemplates::Rocket};
        tanks.resize(5);
        for (size_t i = 0; i < 5; ++i) {
            if (tanks[i] && !tanks[i]->IsDead()) continue;
            const float a = 1.2566371f * float(i);
            vk::PoolManager* pool = vk::PoolManager::Instance();
            vk::GameObject* o =
                pool ? pool->Take(kinds[i], ModelGamePlay::PlayerPosition() + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 20.0f,
                                  glm::quat(1, 0, 0, 0))
                     : nullptr;
            ASSERT_NE(o, nullptr);
            tanks[i] = o->GetComponent<game::EnemyManagerBaseTank>();
        }
    }

    // Every weapon mounted, a moment apart as the cards would.
    void Arm() {
        for (PlayerWeaponType w : {PlayerWeaponType::Grenade, PlayerWeaponType::MachineGun, PlayerWeaponType::Rifle,
                                   PlayerWeaponType::Rocket}) {
            game::AddWeaponEvent::Trigger(w);
            Play(0.5f);
        }
    }

    void Play(float seconds, const std::function<bool()>& until = nullptr) {
        for (float t = 0.0f; t < seconds && !(until && until());) {
            const float dt = app.NextStep();
            app.Step(dt);
            t += dt;
            for (ShotWatch& w : watches) w.AfterFrame(app.Engine());
            if (keepTanks) KeepTanks();
        }
    }

    // How many templates have a copy out of the pool.
    int KindsOut() {
        int kinds = 0;
        for (const ShotWatch& w : watches) {
            bool out = false;
            for (vk::GameObject* o : Copies(app.Engine(), w.Shot())) out = out || !Parked(*o);
            kinds += out;
        }
        return kinds;
    }
    // Every kind has flown, and most are in the air now.
    bool Busy() {
        for (const ShotWatch& w : watches)
            if (w.made == 0) return false;
        return KindsOut() >= 6;
    }

    std::vector<vk::Ref<game::EnemyManagerBaseTank>> tanks;
    bool keepTanks = true;

    std::vector<ShotWatch> watches;
};

TEST_F(BulletsInTheAir, ADefeatAndReviveInMidFightHandsOutWholeBulletsAfterwards) {
    StartRun();
    Arm();
    Play(60.0f, [&] { return Busy(); });
    ASSERT_TRUE(Busy()) << "every kind of bullet has flown and most are in the air";

    // The mecha falls with bullets in flight and in their blasts; the run sends back those under
    // "Area Bullets" as they are. Then the revive advert.
    game::ModelGamePlay::ConstantResitant = 0;
    game::DamageCommand().Execute(ModelGamePlay::PlayerHealth.Value() + 100000);
    keepTanks = false;
    Play(2.0f);
    keepTanks = true;
    game::GameProcessManager* run = game::GameProcessManager::Instance();
    ASSERT_NE(run, nullptr);
    run->ClaimGameFailAfterAds();
    game::ModelGamePlay::ConstantResitant = 1000000;
    std::vector<int> fired, reused, waiting;
    for (const ShotWatch& w : watches) {
        fired.push_back(w.made + w.Reuses());
        reused.push_back(w.Reuses());
        int n = 0;
        for (vk::GameObject* o : Copies(app.Engine(), w.Shot())) n += Parked(*o);
        waiting.push_back(n);
    }
    Play(30.0f);

    for (size_t i = 0; i < watches.size(); ++i) {
        const ShotWatch& w = watches[i];
        EXPECT_GT(w.made + w.Reuses(), fired[i]) << w.Shot() << ": not fired after the revive";
        if (waiting[i] > 0) {
            EXPECT_GT(w.Reuses(), reused[i]) << w.Shot() << ": what waited is not handed out again";
        }
        EXPECT_EQ(w.madeWhileOneWaited, 0) << w.Shot();
    }
}

TEST_F(BulletsInTheAir, LoadingTheSceneWithEveryBulletInFlightLeavesNothingBehind) {
    StartRun();
    Arm();
    Play(60.0f, [&] { return Busy(); });
    ASSERT_TRUE(Busy()) << "every kind of bullet has flown and most are in the air";
    std::vector<vk::Ref<vk::GameObject>> copies;
    for (const ShotWatch& w : watches)
        for (vk::GameObject* o : Copies(app.Engine(), w.Shot())) copies.emplace_back(o);

    keepTanks = false;
    // As after a run: the battle loads again while shots fly, blasts show and rockets wait on the pod.
    ASSERT_TRUE(app.Engine().LoadSceneNow(content::battle::kSceneName));
    for (const auto& o : copies) EXPECT_FALSE(o) << "a bullet outlived its scene";
    for (int i = 0; i < 300; ++i) app.Step(1.0f / 60.0f);   // any routine or tween left would run now
    for (const ShotWatch& w : watches) EXPECT_TRUE(Copies(app.Engine(), w.Shot()).empty()) << w.Shot();

    // The new scene's pool starts empty and serves the next run.
    app.StartRun();
    ModelGamePlay::ConstantResitant = 1000000;
    vk::PoolManager* pool = vk::PoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    for (const ShotWatch& w : watches) EXPECT_EQ(pool->IdleCount(w.Shot()), 0) << w.Shot();
    ShotWatch cannon(app.Engine(), MechaNames::CannonShellTemplate);
    for (int i = 0; i < 20 * 60 && cannon.Reuses() == 0; ++i) {
        app.Step(1.0f / 60.0f);
        cannon.AfterFrame(app.Engine());
    }
    EXPECT_GT(cannon.Reuses(), 0);
}

}  // namespace
