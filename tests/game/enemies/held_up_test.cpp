// A running soldier held up by the soldiers queued in front of it stands and waits in its move
// state instead of treading on the spot, and runs again after a while, once its target moves away,
// or once a soldier near it falls.
#include <gmock/gmock.h>

#include "tests/game/enemies/EnemyWorld.h"
#include "game/core/GeometryUtils.h"
#include "tests/support/FrameSteps.h"

namespace enemy_test {
namespace {

using game::EnemyFSMState;
using game::EnemyManagerBaseHuman;

std::string Playing(const EnemyManagerBaseHuman& s) { return s.anime->GetCurrentAnimatorStateInfo(0).name; }

class HeldUp : public World, public ::testing::WithParamInterface<vk::test::FrameStep> {
protected:
    // Runs until `done` holds or `seconds` have passed; false when it never held.
    template <class Done>
    bool RunUntil(float seconds, Done done) {
        for (float t = 0.0f; t < seconds; t += last_) {
            if (done()) return true;
            engine.Frame(last_ = steps_.Next());
        }
        return done();
    }
    void RunFor(float seconds) {
        RunUntil(seconds, [] { return false; });
    }
    vk::test::StepSequence steps_{GetParam()};
    float last_ = 0.0f;
};

// A wall is no queue: the soldier keeps running into it, so as to find its way round.
TEST_P(HeldUp, SoldierRunningIntoAWallKeepsRunning) {
    tuning.randomMoveSpeed = {6.0f, 6.0f};
    PlaceMecha({30.0f, 0.0f, 0.0f});
    Box(game::ModelTag::Untagged, {4.0f, 1.0f, 0.0f}, {1.0f, 3.0f, 20.0f});   // x 3.5 .. 4.5
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(RunUntil(2.0f, [&] { return s->IsHeldUp(); }));
    EXPECT_EQ(Playing(*s), "Run");
    EXPECT_EQ(s->currFSMState, EnemyFSMState::Move);
    EXPECT_LT(s->transform().Position().x, 3.5f) << "it did not pass into the wall";
}

// The first soldier reached its attack radius and stands firing; the second runs into its back.
class Queue : public HeldUp {
protected:
    void SetUp() override {
        tuning.randomMoveSpeed = {6.0f, 6.0f};
        tuning.attackRadius = 4.0f;
        PlaceMecha({30.0f, 0.0f, 0.0f});
        front = Soldier({26.5f, 0.0f, 0.0f});
        back = Soldier({20.0f, 0.0f, 0.0f});
        for (auto* s : {front, back}) s->GetComponent<vk::Rigidbody>()->SetSeparationGroup(1);
    }
    EnemyManagerBaseHuman* front = nullptr;
    EnemyManagerBaseHuman* back = nullptr;
};

TEST_P(Queue, HeldUpSoldierStandsThenTriesAgain) {
    ASSERT_TRUE(RunUntil(3.0f, [&] { return back->IsHeldUp(); })) << "held up behind the first";
    EXPECT_EQ(back->currFSMState, EnemyFSMState::Move);
    EXPECT_EQ(Playing(*back), "Idle");
    const glm::vec3 stood = back->transform().Position();
    RunFor(0.5f);
    EXPECT_TRUE(back->IsHeldUp());
    EXPECT_EQ(back->transform().Position(), stood) << "it stands still while it waits";
    ASSERT_TRUE(RunUntil(EnemyManagerBaseHuman::kHeldUpWaitSeconds, [&] { return !back->IsHeldUp(); }))
        << "it tries again after a while";
    EXPECT_EQ(Playing(*back), "Run");
    ASSERT_TRUE(RunUntil(1.0f, [&] { return back->IsHeldUp(); })) << "and is held up again";
}

TEST_P(Queue, HeldUpSoldierRunsAgainAtOnceWhenItsTargetMoves) {
    ASSERT_TRUE(RunUntil(3.0f, [&] { return back->IsHeldUp(); }));
    RunFor(0.1f);
    ASSERT_TRUE(back->IsHeldUp());
    PlaceMecha({20.0f, 0.0f, -30.0f});
    RunFor(0.1f);
    EXPECT_FALSE(back->IsHeldUp());
    EXPECT_EQ(Playing(*back), "Run");
    const float z = back->transform().Position().z;
    RunFor(0.5f);
    EXPECT_LT(back->transform().Position().z, z - 1.0f) << "it runs towards the target's new place";
}

// Its target moves and comes into its reach in the same frame: it attacks from where it stands,
// neither waiting on nor running first.
TEST_P(Queue, HeldUpSoldierWhoseTargetMovesIntoReachAttacksAtOnce) {
    ASSERT_TRUE(RunUntil(3.0f, [&] { return back->IsHeldUp(); }));
    RunFor(0.1f);
    ASSERT_TRUE(back->IsHeldUp());
    const glm::vec3 stood = back->transform().Position();
    PlaceMecha(stood + glm::vec3(2.0f, 0.0f, 2.5f));   // moved more than a metre, and within 4 m of it
    engine.Frame(last_ = steps_.Next());
    EXPECT_FALSE(back->IsHeldUp());
    EXPECT_NE(back->currFSMState, EnemyFSMState::Move);
    RunFor(0.5f);
    EXPECT_NE(back->currFSMState, EnemyFSMState::Move);
    const glm::vec3 d = back->transform().Position() - stood;
    EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), 0.05f) << "it attacks from where it stood";
}

// Behind the first, the second stops without standing inside it, until the first falls; then it
// runs on at once and attacks from its reach.
TEST_P(Queue, HeldUpSoldierStandsClearOfTheOneAheadAndRunsOnWhenItFalls) {
    const float reach = 2.0f * back->GetComponent<vk::CapsuleCollider>()->Radius();
    ASSERT_TRUE(RunUntil(3.0f, [&] { return back->IsHeldUp(); })) << "held up behind the first";
    EXPECT_NE(front->currFSMState, EnemyFSMState::Move);
    for (int i = 0; i < 4; ++i) {   // over waits and tries again
        RunFor(0.5f);
        // Where each stood as drawn: after the physics step, before the next step's run.
        const glm::vec3 d = back->state->enemyPivotPos - front->state->enemyPivotPos;
        EXPECT_GT(glm::length(glm::vec2(d.x, d.z)), 0.9f * reach) << "not inside the one ahead";
        EXPECT_NE(back->currFSMState, EnemyFSMState::Attack) << "out of reach, it does not attack";
    }
    front->GetDamage(100);   // a gap opens
    RunFor(0.1f);
    EXPECT_FALSE(back->IsHeldUp());
    ASSERT_TRUE(RunUntil(1.0f, [&] { return back->currFSMState != EnemyFSMState::Move; }));
    EXPECT_LE(game::Calculate2D::Distance2D(back->transform().Position(), back->target->Position()),
              tuning.attackRadius + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Steps, HeldUp, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);
INSTANTIATE_TEST_SUITE_P(Steps, Queue, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

}  // namespace
}  // namespace enemy_test
