// The enemy's target choice, reach test and state switches, and the timing of volleys.
#include <gmock/gmock.h>

#include "tests/game/enemies/EnemyWorld.h"

namespace enemy_test {
namespace {

using game::EnemyFSMState;
using game::ModelGamePlay;

// Setting the speed in the constructor is early enough: World has loaded the scene by then, but no
// soldier has been made from the template yet.
class StateMachine : public World {
protected:
    StateMachine() { tuning.randomMoveSpeed = {0.0f, 0.0f}; }   // soldiers stand where they are put

    // Frames until the soldier is in `wanted`, at most `seconds`.
    bool RunUntil(game::EnemyManagerBaseHuman& s, EnemyFSMState wanted, float seconds) {
        // The state is checked before each frame, so a soldier already in `wanted` costs no frame.
        // The count is cut to a whole number: 2 s gives 128 frames. The check after the loop
        // covers the last one.
        for (int i = 0; i < int(seconds / kDt); ++i) {
            if (s.currFSMState == wanted) return true;
            engine.Frame(kDt);
        }
        return s.currFSMState == wanted;
    }
};

struct AllyCase {
    const char* name;
    glm::vec3 ally;   // the soldier stands at the origin, 20 from the mecha's centre
    bool targetsAlly;
};

class AllyChoice : public StateMachine, public ::testing::WithParamInterface<AllyCase> {};

// The ally must be listed before the soldier is taken, because the target is chosen during that
// call; no frame runs before the checks. An ally at 20 ties with the mecha and wins, and one at
// 20.01 loses. The one 30 up counts as 19 away on the ground, though it is over 35 in a straight
// line.
TEST_P(AllyChoice, TiesGoToTheAlly) {
    PlaceMecha({0.0f, 0.0f, 20.0f});
    vk::GameObject& ally = Ally(GetParam().ally);
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    ASSERT_NE(s, nullptr);
    if (GetParam().targetsAlly)
        EXPECT_EQ(s->target.Get(), &ally.transform());
    else
        EXPECT_EQ(s->target, ModelGamePlay::PlayerBodyTrans);
    // Each target is 19 or more away, beyond the default radius of 10, so no case starts an
    // attack.
    EXPECT_EQ(s->currFSMState, EnemyFSMState::Move);
}

INSTANTIATE_TEST_SUITE_P(Distances, AllyChoice,
                         ::testing::Values(AllyCase{"AsNearAsTheMecha", {-20.0f, 0.0f, 0.0f}, true},
                                           AllyCase{"JustFarther", {-20.01f, 0.0f, 0.0f}, false},
                                           AllyCase{"HeightIgnored", {0.0f, 30.0f, -19.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both allies, at 15 and 2, are nearer than the mecha at 20. The farther one wins because it was
// added first.
TEST_F(StateMachine, FirstQualifyingAllyInListOrderWins) {
    PlaceMecha({0.0f, 0.0f, 20.0f});
    vk::GameObject& far = Ally({0.0f, 0.0f, -15.0f});
    Ally({0.0f, 0.0f, -2.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(s->target.Get(), &far.transform());
}

TEST_F(StateMachine, KeepsAnAllyUntilItIsUntaggedThenSearchesAgain) {
    PlaceMecha({0.0f, 0.0f, 20.0f});
    vk::GameObject& ally = Ally({0.0f, 0.0f, -5.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(s->target.Get(), &ally.transform());
    ally.transform().SetPosition({0.0f, 0.0f, -50.0f});   // farther than the mecha now: still kept
    Run(0.1f);
    EXPECT_EQ(s->target.Get(), &ally.transform());
    // Losing the tag makes the soldier drop its target, and the emptied list leaves the mecha as
    // the only choice for the new search.
    ally.SetTag(game::ModelTag::Untagged);
    ModelGamePlay::SFTransforms.clear();
    Run(0.1f);
    EXPECT_EQ(s->target, ModelGamePlay::PlayerBodyTrans);
}

struct ReachCase {
    const char* name;
    glm::vec3 mecha;
    bool inReach;
};

class Reach : public StateMachine, public ::testing::WithParamInterface<ReachCase> {};

// At (6, 0, 8) the distance is the root of 36 + 64, exactly 10, and counts as in reach. The mecha
// 40 up is only 9 away on the ground, so it does too.
TEST_P(Reach, CountsGroundDistanceOnly) {
    tuning.attackRadius = 10.0f;
    PlaceMecha(GetParam().mecha);
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(s->targetReachAttackRadius(), GetParam().inReach);
    // The first pass moves and tests the reach: in reach it is already attacking.
    EXPECT_EQ(s->currFSMState, GetParam().inReach ? EnemyFSMState::Attack : EnemyFSMState::Move);
}

INSTANTIATE_TEST_SUITE_P(Distances, Reach,
                         ::testing::Values(ReachCase{"ExactlyAtTheRadius", {6.0f, 0.0f, 8.0f}, true},
                                           ReachCase{"JustBeyond", {0.0f, 0.0f, 10.01f}, false},
                                           ReachCase{"HighAbove", {0.0f, 40.0f, 9.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first volley fires at about 0, 0.25 and 0.5 s, so 1 s is past its end. The second is
// interrupted after its opening shot by moving the mecha out of reach, which should leave a
// cooldown of 1 s instead of 2.
TEST_F(StateMachine, LeavingAttackCutsTheVolleyAndImposesHalfACooldown) {
    tuning.attackInterval = 2.0f;
    tuning.attackNumPerFire = 3.0f;
    tuning.intervalPerFire = 0.25f;
    PlaceMecha({0.0f, 0.0f, 5.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(s->currFSMState, EnemyFSMState::Attack);
    Run(1.0f);   // the first volley is over, the cooldown runs
    ASSERT_TRUE(RunUntil(*s, EnemyFSMState::Attack, 2.0f));
    // RunUntil stops once the state is Attack, before that pass has fired, so the new volley's
    // first shot is not in this count.
    const size_t shotsBefore = Record::shots.size();
    // Emptied so that the single message expected below can only come from this switch.
    log.Clear();
    PlaceMecha({0.0f, 0.0f, 50.0f});
    engine.Frame(kDt);   // the attacking pass: one shot, then the target is out of reach
    EXPECT_EQ(s->currFSMState, EnemyFSMState::Move);
    EXPECT_EQ(log.Count("Is switch State to Move From Attack State"), 1);
    EXPECT_FALSE(s->_canFire);
    // The two remaining shots would have needed about 0.5 s, so none after 0.9 s means they were
    // dropped. This and the 0.15 s run below bracket the 1 s cooldown, at 0.9 and 1.05 s.
    Run(0.9f);
    EXPECT_EQ(Record::shots.size(), shotsBefore + 1) << "the rest of the volley was cut";
    EXPECT_FALSE(s->_canFire);
    Run(0.15f);
    EXPECT_TRUE(s->_canFire) << "half of the 2 s interval";
}

TEST_F(StateMachine, StandingTargetGetsAVolleyEveryInterval) {
    tuning.attackInterval = 2.0f;
    tuning.attackNumPerFire = 1.0f;
    PlaceMecha({0.0f, 0.0f, 5.0f});
    Soldier({0.0f, 0.0f, 0.0f});
    // Shots fall at about 0, 2, 4 and 6 s, and a fifth would come near 8 s. The tolerance of 2.5
    // frames is about 0.04 s.
    Run(7.0f);
    ASSERT_EQ(Record::shots.size(), 4u);
    for (size_t i = 1; i < Record::shots.size(); ++i)
        EXPECT_NEAR(Record::shots[i] - Record::shots[i - 1], 2.0, 2.5 * kDt);
}

struct VolleyCase {
    const char* name;
    float shotsPerVolley;
    size_t shots;
};

class Volley : public StateMachine, public ::testing::WithParamInterface<VolleyCase> {};

// With 2.5, counts 0, 1 and 2 are below the limit and three shots leave, as with 3; with 0 even
// the first fails the test. The 5 s interval outlasts the run, so no second volley can add to the
// count.
TEST_P(Volley, FiresWhileTheCountIsBelowTheShotsPerVolley) {
    tuning.attackInterval = 5.0f;
    tuning.attackNumPerFire = GetParam().shotsPerVolley;
    tuning.intervalPerFire = 0.5f;
    PlaceMecha({0.0f, 0.0f, 5.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    engine.Frame(kDt);   // the attacking pass
    EXPECT_FALSE(s->_canFire) << "the cooldown runs even for an empty volley";
    Run(3.0f);
    ASSERT_EQ(Record::shots.size(), GetParam().shots);
    for (size_t i = 1; i < Record::shots.size(); ++i)
        EXPECT_NEAR(Record::shots[i] - Record::shots[i - 1], 0.5, 1.5 * kDt);
}

INSTANTIATE_TEST_SUITE_P(Counts, Volley,
                         ::testing::Values(VolleyCase{"Three", 3.0f, 3}, VolleyCase{"TwoAndAHalf", 2.5f, 3},
                                           VolleyCase{"None", 0.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A standing soldier whose target stands still is not turned again, yet it faces its target
// again at its next step after anything turns or moves it, or the target moves.
TEST_F(StateMachine, StandingSoldierFacesItsTargetAgainAfterAnyChange) {
    PlaceMecha({0.0f, 0.0f, 20.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    vk::Transform& t = s->transform();
    // Cosine of the angle between the soldier's forward and the flat direction to its target: 1 is
    // straight at it, and 0.9999 allows under one degree. Height is dropped because soldiers turn
    // on the ground.
    auto facing = [&] {
        glm::vec3 to = s->target->Position() - t.Position();
        to.y = 0.0f;
        return glm::dot(glm::normalize(to), t.Forward());
    };
    Run(0.1f);
    EXPECT_GT(facing(), 0.9999f);
    // Taken after the first turn has settled, so that turn's own write is not counted.
    const unsigned long long version = t.LocalVersion();
    Run(0.2f);
    EXPECT_EQ(t.LocalVersion(), version) << "nothing changed: no write";

    // A quarter turn brings the cosine from 1 to 0, so the next check passes only if the soldier
    // has turned back.
    t.SetRotation(vk::AngleAxis(90.0f, {0.0f, 1.0f, 0.0f}));   // turned by someone else
    Run(0.05f);
    EXPECT_GT(facing(), 0.9999f) << "turned back";
    t.SetPosition({15.0f, 0.0f, 0.0f});   // moved aside, facing as before
    Run(0.05f);
    EXPECT_GT(facing(), 0.9999f) << "faces the target from its new place";
    PlaceMecha({-20.0f, 0.0f, 0.0f});
    Run(0.05f);
    EXPECT_GT(facing(), 0.9999f) << "follows its target";
}

TEST_F(StateMachine, PausedGameStillRunsTheStepsButNothingMoves) {
    tuning.randomMoveSpeed = {6.0f, 6.0f};
    PlaceMecha({0.0f, 0.0f, 40.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    Run(0.5f);
    const glm::vec3 before = s->transform().Position();
    // At speed 6 for 0.5 s it covers about 3, and 2.5 leaves slack for the start.
    EXPECT_GT(before.z, 2.5f);
    vk::Time::SetTimeScale(0.0f);
    PlaceMecha({-40.0f, 0.0f, 0.0f});
    Run(0.5f);
    EXPECT_EQ(s->transform().Position(), before);
    EXPECT_LT(s->transform().Forward().x, -0.9f) << "it still turns to the target while paused";
    // The time scale is global and would freeze later tests. The checks above are EXPECTs, so this
    // line runs even when one fails.
    vk::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace enemy_test
