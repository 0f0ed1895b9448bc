// Soldiers no camera can see write no pose, and the battle cannot tell: played once as shipped and
// once with every soldier posed every frame, the same battle moves every soldier and every bullet
// the same, bit for bit, frame by frame, while soldiers out of sight walk, stand and fire.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/templates/enemies.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/Pool.h"
#include "game/core/Constants.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemySpawnManager.h"
#include "support/BattleCrowd.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

struct Shot {
    glm::vec3 at;
    glm::quat turn;
    bool operator==(const Shot&) const = default;
};
struct Frame {
    std::vector<glm::vec3> soldiers;   // where each living soldier stands
    std::vector<Shot> bullets;         // every bullet in flight
    bool operator==(const Frame&) const = default;
};
struct Played {
    std::vector<Frame> frames;
    int unseenSoldierFrames = 0;   // a living soldier out of every camera's sight, frame by frame
    int shotsFiredUnseen = 0;      // bullets that left a gun no camera could see
    int framesWithTwoUnseenShots = 0;   // frames in which two or more of those left
};

bool Seen(const vk::Animator& a) {
    return vk::Camera::AnyMaySee(a.transform().Position() + glm::vec3(0.0f, a.cullingHeight, 0.0f), a.cullingRadius);
}

// The battle with a ring of soldiers, some in sight and some beyond it, while the player walks the
// mecha up the field and then stands: posing every soldier every frame unless `culling`.
Played Play(const FrameStep& step, bool culling) {
    ShippedGameOptions o;
    o.step = step;
    ShippedGame game(o);
    Played played;
    if (!vk::test::StartRunWithoutWaves(game)) return played;
    auto* spawner = game::EnemySpawnManager::Instance();
    vk::test::PlaceSoldierRing(30, 6.0f, 40.0f, 5);
    // And riflemen in two files off to either side, beyond the view's edges but within their reach
    // of the mecha: they stand and open fire together, in the same frames, out of sight.
    const glm::vec3 c = game::ModelGamePlay::PlayerPosition();
    for (float side : {-13.5f, 13.5f})
        for (int n = 0; n < 6; ++n)
            vk::PoolManager::Instance()->Take(content::EnemyTemplates::SoldierRifle,
                                              c + glm::vec3(side, 0.0f, -2.5f + 1.0f * float(n)), glm::quat(1, 0, 0, 0));
    vk::Transform* bullets = &vk::GameObject::Find(game::ModelName::BulletArea)->transform();
    std::set<const vk::Transform*> flying;
    auto frame = [&] {
        if (!culling)
            for (vk::Animator* a : vk::FindObjectsOfType<vk::Animator>(true))
                a->cullingMode = vk::AnimatorCullingMode::AlwaysAnimate;
        game.Step();
        Frame f;
        for (auto& e : spawner->enemies) {
            auto* soldier = dynamic_cast<game::EnemyManagerBaseHuman*>(e->EManager.Get());
            if (!soldier || e->EnemyIsDead()) continue;
            f.soldiers.push_back(soldier->transform().Position());
            if (soldier->anime && !Seen(*soldier->anime)) ++played.unseenSoldierFrames;
        }
        std::set<const vk::Transform*> now;
        const int unseenBefore = played.shotsFiredUnseen;
        for (int i = 0; i < bullets->ChildCount(); ++i) {
            const vk::Transform& b = *bullets->GetChild(i);
            if (!b.gameObject().ActiveInHierarchy()) continue;
            f.bullets.push_back({b.Position(), b.Rotation()});
            now.insert(&b);
            if (flying.count(&b)) continue;
            // A new bullet: was the soldier nearest to it, the one that fired, out of sight?
            const vk::Animator* firer = nullptr;
            float nearest = 4.0f;
            for (auto& e : spawner->enemies) {
                auto* soldier = dynamic_cast<game::EnemyManagerBaseHuman*>(e->EManager.Get());
                if (!soldier || !soldier->anime) continue;
                const float d = glm::distance(soldier->transform().Position(), b.Position());
                if (d < nearest) nearest = d, firer = soldier->anime.Get();
            }
            if (firer && !Seen(*firer)) ++played.shotsFiredUnseen;
        }
        flying.swap(now);
        if (played.shotsFiredUnseen - unseenBefore >= 2) ++played.framesWithTwoUnseenShots;
        played.frames.push_back(std::move(f));
    };
    game.Key(vk::Key::W, true);
    for (double until = vk::Time::Elapsed() + 4.0; vk::Time::Elapsed() < until;) frame();
    game.Key(vk::Key::W, false);
    for (double until = vk::Time::Elapsed() + 4.0; vk::Time::Elapsed() < until;) frame();
    return played;
}

class BattleOffScreen : public ::testing::TestWithParam<FrameStep> {};

TEST_P(BattleOffScreen, SoldiersOutOfSightPlayTheSameBattleAsSoldiersPosedEveryFrame) {
    const Played shipped = Play(GetParam(), true);
    const Played posed = Play(GetParam(), false);
    ASSERT_EQ(shipped.frames.size(), posed.frames.size());
    for (size_t i = 0; i < shipped.frames.size(); ++i) {
        ASSERT_EQ(shipped.frames[i].soldiers.size(), posed.frames[i].soldiers.size()) << "frame " << i;
        ASSERT_EQ(shipped.frames[i].bullets.size(), posed.frames[i].bullets.size()) << "frame " << i;
        ASSERT_TRUE(shipped.frames[i] == posed.frames[i]) << "the battles part at frame " << i;
    }
    RecordProperty("unseen_soldier_frames", shipped.unseenSoldierFrames);
    RecordProperty("shots_fired_unseen", shipped.shotsFiredUnseen);
    RecordProperty("frames_with_two_unseen_shots", shipped.framesWithTwoUnseenShots);
    EXPECT_GT(shipped.unseenSoldierFrames, 0) << "no soldier was ever out of sight";
    EXPECT_GT(shipped.shotsFiredUnseen, 0) << "no soldier fired out of sight";
    EXPECT_GT(shipped.framesWithTwoUnseenShots, 0) << "no two soldiers out of sight fired in one frame";
}

INSTANTIATE_TEST_SUITE_P(Steps, BattleOffScreen, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

}  // namespace
