// A crowd in the shipped battle, as the game keeps it: soldiers packed round the mecha stand apart
// (shoulder to shoulder, whichever way they face, none in another's middle), stay inside the field's
// walls while the mecha drives them into a corner, and stay out of the tanks' hulls among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/scenes/battle.h"
#include "content/templates/enemies.h"
#include "content/templates/tanks.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"
#include "support/BattleCrowd.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

constexpr float kSoldierRadius = 0.35f;            // as the shipped soldiers
const glm::vec2 kGatlinHull{2.6f, 3.6f};           // the Gatlin tank's drawn hull, seen from above

class BattleCrowd : public ::testing::TestWithParam<FrameStep> {
protected:
    BattleCrowd() : game(Options()) {}
    static ShippedGameOptions Options() {
        ShippedGameOptions o;
        o.step = GetParam();
        return o;
    }

    // The run started by a tap on Start, the spawner's own waves off and the mecha unhurt, then
    // `soldiers` placed on a ring round the mecha beyond their reach (they walk in, as the waves do),
    // a few of them two on one spot, and `tanks` Gatlin tanks on their way.
    void StartWithCrowd(int soldiers, int tanks) {
        ASSERT_TRUE(vk::test::StartRunWithoutWaves(game));
        vk::Random r;
        r.Seed(5);
        const glm::vec3 c = ModelGamePlay::PlayerPosition();
        auto* pool = vk::PoolManager::Instance();
        for (int n = 0; n < soldiers; ++n) {
            const float a = r.Range(0.0f, 6.2831853f), d = r.Range(16.0f, 26.0f);
            const glm::vec3 at = c + glm::vec3(std::cos(a) * d, 0.0f, std::sin(a) * d);
            const char* kind = n % 3 ? content::EnemyTemplates::SoldierRifle : content::EnemyTemplates::SoldierGunner;
            pool->Take(kind, at, glm::quat(1, 0, 0, 0));
            if (n % 50 == 0) pool->Take(kind, at, glm::quat(1, 0, 0, 0));   // a second on the very spot
        }
        for (int n = 0; n < tanks; ++n) {
            const float a = 6.2831853f * float(n) / float(tanks);
            pool->Take(content::TankTemplates::Gatlin, c + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 14.0f,
                       glm::quat(1, 0, 0, 0));
        }
    }

    static std::vector<glm::vec2> Soldiers() {
        std::vector<glm::vec2> at;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies)
            if (!e->EnemyIsDead() && dynamic_cast<game::EnemyManagerBaseHuman*>(e->EManager.Get()))
                at.push_back({e->enemyPivotPos.x, e->enemyPivotPos.z});
        return at;
    }
    static std::vector<const vk::Transform*> Hulls() {
        std::vector<const vk::Transform*> hulls;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies)
            if (auto* tank = dynamic_cast<game::EnemyManagerBaseTank*>(e->EManager.Get()))
                if (!e->EnemyIsDead() && tank->Body) hulls.push_back(tank->Body.Get());
        return hulls;
    }

    ShippedGame game;
};

TEST_P(BattleCrowd, SoldiersStandApartInsideTheWallsAndOutOfTheTanks) {
    StartWithCrowd(300, 4);
    ASSERT_GE(Soldiers().size(), 300u);

    // Four seconds to part the pairs on one spot and let the ring close in on the mecha.
    game.RunFor(4.0);
    // Then the mecha drives into the field's corner, pushing the crowd before it into the walls.
    vk::Input::InjectStick(0.7f, 0.7f);
    float closest = 1e9f;   // the closest two soldiers came, over all samples
    float limitX = 0.5f * content::battle::kFieldWidth, limitZ = 0.5f * content::battle::kFieldLength;
    float farthestOut = -1e9f;   // how far a soldier's centre came past the inside of a wall
    float deepestInTank = 0.0f;  // how far a soldier's centre came inside a tank's drawn hull
    std::vector<float> touching;   // each soldier's nearest neighbour, when it touches one
    for (int sample = 0; sample < 20; ++sample) {
        game.RunFor(0.5);
        const std::vector<glm::vec2> at = Soldiers();
        for (size_t i = 0; i < at.size(); ++i) {
            float nearest = 1e9f;
            for (size_t j = 0; j < at.size(); ++j)
                if (i != j) nearest = std::min(nearest, glm::length(at[i] - at[j]));
            closest = std::min(closest, nearest);
            if (nearest < 1.2f) touching.push_back(nearest);
            farthestOut = std::max({farthestOut, std::abs(at[i].x) - limitX, std::abs(at[i].y) - limitZ});
            for (const vk::Transform* hull : Hulls()) {
                const glm::vec3 p = hull->InverseTransformPoint({at[i].x, 0.0f, at[i].y});
                const glm::vec2 inside = kGatlinHull * 0.5f - glm::abs(glm::vec2(p.x, p.z));
                deepestInTank = std::max(deepestInTank, std::min(inside.x, inside.y));
            }
        }
    }
    vk::Input::InjectStick(0.0f, 0.0f);

    // A soldier that stops to fire stands fixed, so one that walks into him and stops there too
    // may keep part of an overlap; none stands in another's middle.
    EXPECT_GT(closest, 0.8f * kSoldierRadius) << "a soldier stood in another's middle";
    EXPECT_LT(farthestOut, 0.0f) << "a soldier passed into a wall";
    // The hull's round ends leave its drawn corners a little bare: a graze, no more.
    EXPECT_LE(deepestInTank, 0.05f) << "a soldier stood inside a tank's hull";
    // Packed soldiers stand shoulder to shoulder whichever way they face: a turned soldier is as
    // wide as one facing straight (his box is not).
    ASSERT_FALSE(touching.empty()) << "the crowd never packed";
    std::sort(touching.begin(), touching.end());
    EXPECT_LT(touching[touching.size() / 2], 2.0f * kSoldierRadius + 0.08f) << "packed soldiers keep a gap";
}

// Soldiers queued behind the ones in reach, with nowhere to go, stand and wait facing the mecha
// instead of running on the spot; once it drives off they run after it at once.
TEST_P(BattleCrowd, SoldiersQueuedBehindTheFrontStandInsteadOfRunningOnTheSpot) {
    StartWithCrowd(300, 0);
    game.RunFor(5.0);   // the ring closes in: the first are in reach, the rest queue behind them

    struct Seen {
        glm::vec3 at;
        bool moving;   // in its move state (on its way, not in reach)
        std::string playing;
    };
    const auto look = [] {
        std::map<const game::EnemyManagerBaseHuman*, Seen> seen;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies)
            if (auto* s = dynamic_cast<game::EnemyManagerBaseHuman*>(e->EManager.Get()); s && !e->EnemyIsDead())
                seen[s] = {s->transform().Position(), s->currFSMState == game::EnemyFSMState::Move,
                           s->anime->GetCurrentAnimatorStateInfo(0).name};
        return seen;
    };
    // Over short windows: a soldier on its way that ran all through one and got less than a tenth
    // as far as its speed takes it ran on the spot; one that stood idle all through it waited.
    struct Count {
        int onTheWay = 0, runningOnTheSpot = 0, waiting = 0;
    };
    const auto watch = [&](int windows) {
        Count n;
        for (int w = 0; w < windows; ++w) {
            const auto before = look();
            game.RunFor(0.25);
            for (const auto& [s, now] : look()) {
                const auto was = before.find(s);
                if (was == before.end() || !was->second.moving || !now.moving) continue;
                ++n.onTheWay;
                const glm::vec3 d = now.at - was->second.at;
                const bool ran = was->second.playing == "Run" && now.playing == "Run";
                n.runningOnTheSpot += ran && glm::length(glm::vec2(d.x, d.z)) < 0.1f * s->MoveSpeed * 0.25f;
                n.waiting += was->second.playing == "Idle" && now.playing == "Idle";
            }
        }
        return n;
    };

    const Count queued = watch(12);
    ASSERT_GT(queued.onTheWay, 0) << "every soldier reached the mecha: no queue formed";
    EXPECT_GT(queued.waiting, queued.onTheWay / 10) << "the queue never stood and waited";
    EXPECT_LT(queued.runningOnTheSpot, queued.onTheWay / 20) << "soldiers ran on the spot in the queue";

    // The mecha drives off: the ones waiting run after it.
    vk::Input::InjectStick(1.0f, 0.0f);
    game.RunFor(0.5);
    const Count chasing = watch(4);
    vk::Input::InjectStick(0.0f, 0.0f);
    EXPECT_LT(chasing.waiting, chasing.onTheWay / 20) << "soldiers stood while the mecha drove off";
}

// Two things a waiting soldier runs on for come in one frame: the front he queues behind falls, and
// the mecha drives off. Every one of them runs after it, none waits on.
TEST_P(BattleCrowd, TheQueueRunsOnWhenTheFrontFallsAsTheMechaDrivesOff) {
    StartWithCrowd(300, 0);
    game.RunFor(6.0);
    std::map<game::EnemyManagerBaseHuman*, glm::vec3> waiting;   // and where each stood
    std::vector<game::EnemyManagerBaseHuman*> front;
    for (auto& e : game::EnemySpawnManager::Instance()->enemies)
        if (auto* s = dynamic_cast<game::EnemyManagerBaseHuman*>(e->EManager.Get()); s && !e->EnemyIsDead()) {
            if (s->IsHeldUp()) waiting[s] = s->transform().Position();
            else if (s->currFSMState != game::EnemyFSMState::Move) front.push_back(s);
        }
    ASSERT_FALSE(waiting.empty()) << "nobody queued";
    ASSERT_FALSE(front.empty()) << "nobody reached the mecha";

    for (auto* s : front) s->GetDamage(1000000);
    vk::Input::InjectStick(1.0f, 0.0f);
    game.Step();
    game.RunFor(0.5);
    vk::Input::InjectStick(0.0f, 0.0f);

    int stillWaiting = 0, ran = 0;
    for (const auto& [s, stood] : waiting) {
        if (s->IsDead()) continue;
        stillWaiting += s->IsHeldUp() && s->transform().Position() == stood;
        const glm::vec3 d = s->transform().Position() - stood;
        ran += glm::length(glm::vec2(d.x, d.z)) > 0.5f;
    }
    EXPECT_EQ(stillWaiting, 0) << "a soldier waited on where he stood";
    EXPECT_GT(ran, int(waiting.size()) / 2) << "the queue did not run after the mecha";
}

INSTANTIATE_TEST_SUITE_P(Steps, BattleCrowd, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

}  // namespace
