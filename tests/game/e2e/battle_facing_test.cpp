// Soldiers in the shipped battle face what they are after: every frame a soldier walks or stands
// about, it turns to its target, whether the player steers the mecha past a soldier that stands
// still, the soldier walks while the mecha moves in the same frame, or the mecha stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/input/Input.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemySpawnManager.h"
#include "support/BattleCrowd.h"
#include "support/ShippedGame.h"

namespace {

using game::EnemyFSMState;
using game::EnemyManagerBaseHuman;
using game::ModelGamePlay;
using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

class BattleFacing : public ::testing::TestWithParam<FrameStep> {
protected:
    BattleFacing() : game(Options()) {}
    static ShippedGameOptions Options() {
        ShippedGameOptions o;
        o.step = GetParam();
        return o;
    }

    // What the checks met, by case.
    struct Seen {
        int standingWhileTheMechaMoved = 0;
        int walkingWhileTheMechaMoved = 0;
        int mechaStill = 0;
        float worstDegrees = 0.0f;
    };

    // After a frame: every soldier that walked or stood about in it (the same state before and
    // after, so its turn came in this frame) faces its target, seen from above.
    void Check(std::map<const EnemyManagerBaseHuman*, EnemyFSMState>& before, bool mechaMoved, Seen& seen) {
        std::map<const EnemyManagerBaseHuman*, EnemyFSMState> now;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies) {
            auto* soldier = dynamic_cast<EnemyManagerBaseHuman*>(e->EManager.Get());
            if (!soldier || e->EnemyIsDead() || !soldier->target) continue;
            const EnemyFSMState state = soldier->currFSMState;
            now[soldier] = state;
            auto was = before.find(soldier);
            if (was == before.end() || was->second != state || state == EnemyFSMState::Attack) continue;
            const vk::Transform& t = soldier->transform();
            const glm::vec3 to = soldier->target->Position() - t.Position();
            const glm::vec2 want(to.x, to.z), facing(t.Forward().x, t.Forward().z);
            if (glm::length(want) < 0.05f) continue;
            const float cosine = glm::dot(glm::normalize(want), glm::normalize(facing));
            const float degrees = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
            seen.worstDegrees = std::max(seen.worstDegrees, degrees);
            EXPECT_LT(degrees, 0.5f) << "a soldier " << (state == EnemyFSMState::Move ? "walking" : "standing")
                                     << " looks away from its target";
            if (!mechaMoved) ++seen.mechaStill;
            else if (state == EnemyFSMState::Move) ++seen.walkingWhileTheMechaMoved;
            else ++seen.standingWhileTheMechaMoved;
        }
        before.swap(now);
    }

    ShippedGame game;
};

TEST_P(BattleFacing, SoldiersTurnToTheirTargetAsItAndTheyMove) {
    ASSERT_TRUE(vk::test::StartRunWithoutWaves(game));
    // A ring of soldiers, some near enough to stand and fire at once, some walking in.
    vk::test::PlaceSoldierRing(24, 6.0f, 22.0f, 11);

    std::map<const EnemyManagerBaseHuman*, EnemyFSMState> states;
    Seen seen;
    // The player steers one way, then another (both keys held for a while), then lets go.
    const struct {
        vk::Key key;
        double seconds;
    } legs[] = {{vk::Key::W, 1.5}, {vk::Key::D, 1.5}, {vk::Key::Unknown, 1.5}};
    for (const auto& leg : legs) {
        if (leg.key != vk::Key::Unknown) game.Key(leg.key, true);
        const double until = vk::Time::Elapsed() + leg.seconds;
        while (vk::Time::Elapsed() < until) {
            const glm::vec3 mecha = ModelGamePlay::PlayerPosition();
            game.Step();
            Check(states, ModelGamePlay::PlayerPosition() != mecha, seen);
        }
        if (leg.key != vk::Key::Unknown) game.Key(leg.key, false);
    }
    RecordProperty("worst_degrees", std::to_string(seen.worstDegrees));
    EXPECT_GT(seen.standingWhileTheMechaMoved, 0) << "no soldier stood about while the mecha moved";
    EXPECT_GT(seen.walkingWhileTheMechaMoved, 0) << "no soldier walked while the mecha moved";
    EXPECT_GT(seen.mechaStill, 0) << "no soldier was checked while the mecha stood";
}

INSTANTIATE_TEST_SUITE_P(Steps, BattleFacing, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

}  // namespace
