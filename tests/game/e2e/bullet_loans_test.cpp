// The bullets of the allies and of the enemy soldiers in the shipped battle are held by their
// lending from the object pool: a bullet that someone else sends back in the middle of its flight
// or its hit (the end of a run sends back every bullet under "Area Bullets") and that the pool then
// lends to someone new is no longer its old shooter's to move or to send back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/templates/enemies.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/Pool.h"
#include "game/allies/SupportingForceBase.h"
#include "game/core/Constants.h"
#include "game/core/PrefsStorage.h"
#include "support/ShippedGame.h"

namespace {

using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

class BulletLoans : public ::testing::TestWithParam<FrameStep> {
protected:
    BulletLoans() : game(Options()) {}

    static ShippedGameOptions Options() {
        ShippedGameOptions o;
        o.step = GetParam();
        // Three riflemen and a sniping tank join at the start.
        o.settings[game::PrefsStorage::PrefsName::iSFNumAtGameStart] = 1;
        return o;
    }

    void Begin() {
        game.Launch();
        game.AnswerCardMenus();
        game.StartRun();
    }

    // Sends `bullet` back to the pool from outside its shooter, lends its template out again (the
    // pool hands out the copy just returned) and parks that new loan well away from the fight.
    // Then, for `seconds`, the copy must stay where it was put and stay lent.
    void TakeOverAndWatch(vk::GameObject& bullet, double seconds) {
        vk::PoolManager* pool = vk::PoolManager::Existing();
        ASSERT_NE(pool, nullptr);
        const std::string kind = bullet.Name();
        pool->Return(&bullet);
        const glm::vec3 parked(0.0f, 40.0f, -200.0f);
        vk::PoolLoan mine = pool->Lend(kind, parked, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(mine);
        ASSERT_EQ(mine.Get(), &bullet) << "the pool lends the copy it got back last";
        const double until = vk::Time::Elapsed() + seconds;
        game.RunUntil(
            [&] {
                EXPECT_TRUE(mine) << "the old shooter sent back a " << kind << " lent to someone else";
                if (mine) {
                    EXPECT_EQ(mine->transform().Position(), parked) << "the old shooter moved it";
                }
                return !mine || mine->transform().Position() != parked || vk::Time::Elapsed() >= until;
            },
            game.FramesFor(seconds + 1.0));
        pool->Return(mine);
    }

    static bool Shows(const vk::GameObject& bullet, const char* child) {
        const vk::Transform* t = bullet.transform().Find(child);
        return t && t->gameObject().ActiveSelf();
    }

    ShippedGame game;
};

// An ally's bullet in its flight and one in its hit.
TEST_P(BulletLoans, AnAllysBulletLentToSomeoneElseIsNoLongerItsOwn) {
    Begin();
    for (const bool inHit : {false, true}) {
        SCOPED_TRACE(inHit ? "in its hit" : "in flight");
        vk::GameObject* taken = nullptr;
        const bool found = game.RunUntil(
            [&] {
                for (game::SupportingForceBase* unit : vk::FindObjectsOfType<game::SupportingForceBase>())
                    for (const auto& b : unit->BulletsInActive)
                        if (b && b->ActiveInHierarchy() && Shows(*b, game::ModelName::PBulletFX_Hit) == inHit &&
                            Shows(*b, game::ModelName::PBulletSelf) != inHit) {
                            taken = b.Get();
                            return true;
                        }
                return false;
            },
            game.FramesFor(60.0));
        ASSERT_TRUE(found) << "no ally's bullet was seen";
        TakeOverAndWatch(*taken, 1.0);
    }
}

// A soldier's bullet in its flight and one in its hit.
TEST_P(BulletLoans, ASoldiersBulletLentToSomeoneElseIsNoLongerItsOwn) {
    Begin();
    for (const bool inHit : {false, true}) {
        SCOPED_TRACE(inHit ? "in its hit" : "in flight");
        vk::GameObject* taken = nullptr;
        const bool found = game.RunUntil(
            [&] {
                vk::GameObject* area = vk::GameObject::Find(game::ModelName::BulletArea);
                if (!area) return false;
                for (vk::Transform* c : area->transform().Children()) {
                    vk::GameObject& b = c->gameObject();
                    if (b.Name() == content::EnemyTemplates::SoldierBullet && b.ActiveInHierarchy() &&
                        Shows(b, game::ModelName::PBulletFX_Hit) == inHit) {
                        taken = &b;
                        return true;
                    }
                }
                return false;
            },
            game.FramesFor(60.0));
        ASSERT_TRUE(found) << "no soldier's bullet was seen";
        TakeOverAndWatch(*taken, 2.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, BulletLoans, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

}  // namespace
