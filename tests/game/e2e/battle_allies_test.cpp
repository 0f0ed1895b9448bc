// The allies in the shipped battle, headless at a fixed 1/60 s step: with the saved start
// bonus, riflemen and a sniping tank join the run near the mecha, choose enemies from the waves
// and fight them; the end of the run clears them.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/allies/SupportingForceBase.h"
#include "game/allies/SupportingForceManager.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using game::SupportingForceType;

class AlliesInBattle : public ::testing::Test {
protected:
    AlliesInBattle() : app({.seed = 1u, .settings = {{PrefsStorage::PrefsName::iSFNumAtGameStart, 1}}}) {}

    // One frame at 1/60 s; a card menu that has opened is answered with a tap on its first card.
    void Step() { app.Step(1.0f / 60.0f); }

    std::vector<game::SupportingForceBase*> Units() const {
        std::vector<game::SupportingForceBase*> out;
        for (game::SupportingForceBase* u : vk::FindObjectsOfType<game::SupportingForceBase>(false))
            if (!u->IsDead()) out.push_back(u);
        return out;
    }

    vk::test::ShippedGame app;
};

TEST_F(AlliesInBattle, TheStartBonusJoinsTheFightAndTheEndOfTheRunClearsIt) {
    app.LaunchRun({.unkillable = false});
    game::SupportingForceManager* manager = game::SupportingForceManager::Instance();
    ASSERT_NE(manager, nullptr);

    std::set<SupportingForceType> types;
    bool targeted = false;
    size_t seen = 0;
    const float managerZ = manager->transform().Position().z;
    for (int i = 0; i < 20 * 60; ++i) {
        Step();
        for (; seen < manager->sfList.size(); ++seen) {
            const vk::Ref<vk::GameObject>& o = manager->sfList[seen];
            ASSERT_TRUE(o);
            EXPECT_NEAR(o->transform().Position().z, managerZ + game::SupportingForceManager::DistanceBehind, 0.5f);
            types.insert(o->GetComponent<game::SupportingForceBase>()->thisSFType);
        }
        for (game::SupportingForceBase* u : Units()) targeted = targeted || u->target != nullptr;
    }
    EXPECT_GE(manager->sfList.size(), 4u);
    EXPECT_TRUE(types.count(SupportingForceType::HumanRifle));
    EXPECT_TRUE(types.count(SupportingForceType::TankSniping));
    EXPECT_TRUE(targeted) << "the allies chose enemies from the waves";
    EXPECT_FALSE(ModelGamePlay::SFTransforms.empty()) << "enemies have allies to aim at";
    EXPECT_FALSE(app.Log().Contains("HitTransform")) << "every ally has its aim point";
    EXPECT_FALSE(app.Log().Contains("no stat record"));

    game::GameFailEvent::Trigger();
    Step();
    EXPECT_TRUE(vk::FindObjectsOfType<game::SupportingForceBase>(true).empty()) << "the defeat clears the allies";
    EXPECT_TRUE(ModelGamePlay::SFTransforms.empty());
}

// Kills every unit the manager hands out in the frame it is handed out, before its first frame:
// timers run after the manager's spawn routine and before the first-frame callbacks.
class KillOnArrival : public vk::Component {
public:
    struct Kill {
        vk::Ref<game::SupportingForceBase> unit;
        double at;
        glm::vec3 where;
    };
    std::vector<Kill> kills;

    void Awake() override { InvokeRepeating("watch", [this] { Watch(); }, 0.0f, 0.005f); }

private:
    void Watch() {
        game::SupportingForceManager* m = game::SupportingForceManager::Instance();
        if (!m) return;
        for (; seen_ < m->sfList.size(); ++seen_) {
            game::SupportingForceBase* u = m->sfList[seen_] ? m->sfList[seen_]->GetComponent<game::SupportingForceBase>() : nullptr;
            if (!u) continue;
            u->GetDamage(1000000);
            kills.push_back({u, vk::Time::Elapsed(), u->transform().Position()});
        }
    }
    size_t seen_ = 0;
};

TEST_F(AlliesInBattle, AUnitKilledBeforeItsFirstFrameIsCountedOutAndNeverFights) {
    app.LaunchRun();
    game::SupportingForceManager* manager = game::SupportingForceManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto& killer = vk::GameObject::Create("Kill On Arrival").AddComponent<KillOnArrival>();
    for (int i = 0; i < 12 * 60; ++i) {
        Step();
        for (const KillOnArrival::Kill& k : killer.kills) {
            if (!k.unit || vk::Time::Elapsed() - k.at > 1.8) continue;   // it sinks from 2 s on
            EXPECT_TRUE(k.unit->IsDead());
            const glm::vec3 p = k.unit->transform().Position();
            EXPECT_NEAR(p.x, k.where.x, 1e-3f) << "a dead unit walked";
            EXPECT_NEAR(p.z, k.where.z, 1e-3f) << "a dead unit walked";
            EXPECT_TRUE(k.unit->BulletsInActive.empty()) << "a dead unit fired";
        }
    }
    ASSERT_GE(killer.kills.size(), 4u);
    for (SupportingForceType t : {SupportingForceType::HumanRifle, SupportingForceType::TankSniping})
        EXPECT_EQ(manager->GetCurrAliveSFNumByType(t), 0) << "every death was counted";
    std::set<const game::SupportingForceBase*> units;
    for (const KillOnArrival::Kill& k : killer.kills) units.insert(k.unit.Get());
    EXPECT_GT(killer.kills.size(), units.size()) << "the dead were replaced, and reused from the pool";
}

// A unit killed while its bullets show their effects: the hit spark of a tracer, the trail of a
// rocket. The recalled bullets go back to the pool as they were authored.
TEST_F(AlliesInBattle, BulletsRecalledAtADeathGoBackToThePoolAsAuthored) {
    app.LaunchRun();
    game::SupportingForceManager* manager = game::SupportingForceManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->IncreaseOneTypeSFCapacity(SupportingForceType::TankRocket, 2);
    manager->IncreaseOneTypeSFCapacity(SupportingForceType::HumanRocket, 2);
    const char* effects[] = {game::ModelName::PBulletFX_Hit, game::ModelName::PBulletFX_Explosion,
                             game::ModelName::PBulletFX_Flame};
    auto shown = [](vk::GameObject& b, const char* child) {
        vk::Transform* t = b.transform().Find(child);
        return t && t->gameObject().ActiveSelf();
    };
    int recalled = 0;
    std::set<std::string> caught;
    auto both = [&] { return caught.count(game::ModelName::PBulletFX_Hit) && caught.count(game::ModelName::PBulletFX_Flame); };
    for (int i = 0; i < 60 * 60 && !both(); ++i) {
        Step();
        for (game::SupportingForceBase* u : Units()) {
            std::vector<vk::Ref<vk::GameObject>> showing;
            for (const auto& b : u->BulletsInActive)
                for (const char* e : effects)
                    if (b && shown(*b, e)) {
                        showing.emplace_back(b.Get());
                        caught.insert(e);
                    }
            if (showing.empty()) continue;
            u->GetDamage(1000000);
            for (const auto& b : showing) {
                ASSERT_TRUE(b);
                ++recalled;
                EXPECT_FALSE(b->ActiveSelf()) << "back in the pool";
                EXPECT_TRUE(shown(*b, game::ModelName::PBulletSelf)) << b->Name();
                for (const char* e : effects) EXPECT_FALSE(shown(*b, e)) << b->Name() << " still shows " << e;
            }
        }
    }
    EXPECT_TRUE(both()) << "sparks and trails were caught";
    EXPECT_GT(recalled, 0);
}

}  // namespace
