// Experience orbs: drops, the pull within the pick-up radius and the real-time credit.
#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "game/core/GeometryUtils.h"

#include "tests/game/run/RunWorld.h"

namespace run_test {
namespace {

using game::ModelGamePlay;

// Drives the experience manager of a full headless battle: tests drop orbs by value, step frames
// of 1/64 s and read back the orb list and the player's experience. A pick-up shows in two stages,
// the entry turning inactive in the frame that finds it in reach and the experience arriving about
// 0.2 s later, so many tests act between the two. The later parameterised suite moves centre and
// radius and compares each frame with a plain distance scan.
class Orbs : public World {
protected:
    Orbs() {
        engine.Frame(kDt);   // the experience table: level 0 needs more than 10
        // The centre is static and outlives a test, so it is set again for each one.
        ModelGamePlay::SetPlayerCenterPos({0.0f, 1.0f, 0.0f});
    }
    // Left to the tests rather than the constructor, so that saved values can be written before
    // the run begins.
    void Start() { game::GameStartEvent::Trigger(); }
    // Indexes the manager's list, where an entry stays after its pick-up; the reference holds only
    // while that orb object exists.
    vk::GameObject& Orb(size_t i) { return Experience().ExpList().at(i).expTrans->gameObject(); }
};

TEST_F(Orbs, SmallOrbsSitAboveAndBesideTheDropAndLargeOnesOnIt) {
    Start();
    Experience().ExpDrop(4, {20.0f, 0.0f, 20.0f});
    Experience().ExpDrop(5, {30.0f, 0.0f, 20.0f});
    ASSERT_EQ(Experience().ExpList().size(), 2u);
    EXPECT_EQ(Orb(0).transform().Position(), glm::vec3(20.4f, 0.4f, 20.4f));
    EXPECT_EQ(Orb(0).Name(), kOrbSmall);
    EXPECT_EQ(Orb(1).transform().Position(), glm::vec3(30.0f, 0.0f, 20.0f));
    EXPECT_EQ(Orb(1).Name(), kOrbLarge);
    for (size_t i = 0; i < 2; ++i) {
        const glm::vec3 e = Orb(i).transform().EulerAngles();
        // Folds 0..360 into a signed tilt, so 350 counts as -10 and passes the 60 degree limit.
        const float tilt = e.x > 180.0f ? e.x - 360.0f : e.x;
        EXPECT_LE(std::abs(tilt), 60.0f + 1e-3f);
        // The remainder treats a yaw just below 360 as close to zero.
        EXPECT_NEAR(std::remainder(e.y, 360.0f), 0.0f, 1e-3f);
    }
}

TEST_F(Orbs, CollectedOnlyStrictlyInsideTheRadiusAndCreditedAfterTwoTenthsOfASecond) {
    Start();
    ASSERT_EQ(ModelGamePlay::ExpGetRadius, 5.0f);
    Experience().ExpDrop(5, {3.0f, 0.0f, 4.0f});     // 5 away in the ground plane
    Experience().ExpDrop(6, {0.0f, 9.0f, 4.99f});   // height does not count
    engine.Frame(kDt);
    EXPECT_TRUE(Experience().ExpList()[0].active);
    EXPECT_FALSE(Experience().ExpList()[1].active);
    // 10 frames here and one above make 11/64 = 0.17 s, short of the 0.2 s delay; the next 6
    // frames bring it to 0.27 s.
    Run(0.15f);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 0);
    Run(0.1f);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 6);
    EXPECT_FALSE(Orb(1).ActiveSelf()) << "back in the pool";
    EXPECT_TRUE(Orb(0).ActiveSelf());
}

TEST_F(Orbs, TwoOrbsInOneFrameCreditSeparatelyEachWithItsLevelTest) {
    Start();
    Experience().ExpDrop(8, {1.0f, 0.0f, 0.0f});
    Experience().ExpDrop(8, {-1.0f, 0.0f, 0.0f});
    Run(0.3f);
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 1) << "8, then 16 > 10";
    // Levelling up clears the total; the 6 above the threshold is not carried over.
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 0);
}

TEST_F(Orbs, OrbsFlyToTheMecha) {
    Start();
    Experience().ExpDrop(5, {3.0f, 0.0f, 0.0f});
    vk::GameObject& orb = Orb(0);
    // 12 frames, 0.1875 s, stop just before the credit is due, while the orb is still in flight.
    Run(0.19f);
    EXPECT_LT(glm::length(orb.transform().Position() - ModelGamePlay::PlayerCenterPos()), 0.5f);
}

TEST_F(Orbs, CreditGoesOnWhileTheGameIsPaused) {
    Start();
    Experience().ExpDrop(5, {1.0f, 0.0f, 0.0f});
    // This frame makes the pick-up, so just the credit is left to run during the pause.
    engine.Frame(kDt);
    RunManager().GamePause();
    Run(0.3f);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 5);
}

TEST_F(Orbs, NoPickUpAfterTheEndOfARunUntilTheRevive) {
    Start();
    game::GameFailEvent::Trigger();
    Experience().ExpDrop(5, {1.0f, 0.0f, 0.0f});
    Run(0.5f);
    EXPECT_TRUE(Experience().ExpList()[0].active);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 0);
    // The orb dropped after the failure is still listed and active, so the revive alone makes it
    // collectable.
    game::ReviveEvent::Trigger();
    Run(0.5f);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 5);
}

TEST_F(Orbs, ReusedOrbKeepsItsEntryWithTheNewValueTimesTheRatio) {
    Start();
    Experience().SetExpRatio(1.5f);
    Experience().ExpDrop(5, {1.0f, 0.0f, 0.0f});
    Run(0.3f);
    ASSERT_EQ(ModelGamePlay::ExpPlayer.Value(), 5) << "a new entry keeps its value";
    // The 5 takes back the pooled large orb and its entry, while the 3 needs a small orb, of which
    // none is pooled, and so adds a second entry. Both land far outside the radius and stay
    // active.
    for (int value : {5, 3}) {
        Experience().ExpDrop(value, {40.0f, 0.0f, 40.0f});
        ASSERT_EQ(Experience().ExpList().size(), value == 5 ? 1u : 2u);
    }
    EXPECT_EQ(Experience().ExpList()[0].expValue, 8) << "7.5 to the even neighbour";
    EXPECT_TRUE(Experience().ExpList()[0].active);
}

TEST_F(Orbs, CreditsDieWithTheirManagerAndWithTheirOrb) {
    Start();
    Experience().ExpDrop(5, {1.0f, 0.0f, 0.0f});
    Experience().ExpDrop(6, {-1.0f, 0.0f, 0.0f});
    engine.Frame(kDt);
    // Destroyed between pick-up and credit, when its 6 is still pending.
    vk::Destroy(&Orb(1));
    Run(0.3f);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 5) << "the orb that is gone credits nothing";

    Experience().ExpDrop(4, {1.0f, 0.0f, 0.0f});
    engine.Frame(kDt);
    // The scene is replaced while the 4 is still pending; a credit that outlived its manager would
    // show up as a non-zero total below.
    engine.LoadScene("Battle");
    engine.Frame(kDt);
    Run(0.3f);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 0) << "nothing reaches the new battle";
}

TEST_F(Orbs, SavedRadiusBonusIsAddedOncePerRun) {
    vk::Settings::Instance().SetFloat(game::PrefsStorage::PrefsName::fExpGetRadius, 2.0f);
    Start();
    EXPECT_EQ(ModelGamePlay::ExpGetRadius, 7.0f);
    RunManager().ClaimGameFail();
    engine.Frame(kDt);
    Start();
    // The base 5 plus the saved 2; a bonus added on top of the previous run's radius would give 9.
    EXPECT_EQ(ModelGamePlay::ExpGetRadius, 7.0f);
}

// --- which orbs are in reach ---------------------------------------------------------------

struct ReachCase {
    // Also the test name's suffix, so it must be unique and free of spaces.
    const char* name;
    glm::vec3 centreFrom, centreTo;   // the mecha walks from one to the other over the frames
    float radiusFrom, radiusTo;
    glm::vec3 managerMove;            // the manager (and so every orb) moved halfway; zero: not
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be
// printed as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class OrbsInReach : public Orbs, public ::testing::WithParamInterface<ReachCase> {
protected:
    // Orbs on both sides of the pick-up radius around a point and on both sides of cell edges.
    void DropAround(const glm::vec3& at, float radius, std::mt19937& rng) {
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * float(k) / 16.0f;
            const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            // Values 5 to 7 give large orbs, which land exactly on the given point, without the
            // small orbs' 0.4 offset that would swamp these tiny differences.
            for (float f : {0.999999f, 1.0f, 1.000001f, 0.5f, 1.5f}) Experience().ExpDrop(5 + k % 3, at + dir * radius * f);
        }
        for (float edge : {-8.0f, -4.0f, 0.0f, 4.0f, 8.0f})
            for (float eps : {-1e-4f, 0.0f, 1e-4f}) {
                // Floor, not truncation, keeps the edges right for negative positions: x = -11.2
                // gives -12, so the edges run from -20 to -4.
                Experience().ExpDrop(5, {std::floor(at.x / 4.0f) * 4.0f + edge + eps, 0.0f, at.z + 1.0f});
                Experience().ExpDrop(3, {at.x - 1.0f, 0.0f, std::floor(at.z / 4.0f) * 4.0f + edge + eps});
            }
        std::uniform_real_distribution<float> spread(-3.0f * radius, 3.0f * radius);
        for (int k = 0; k < 40; ++k) Experience().ExpDrop(1 + k % 7, at + glm::vec3(spread(rng), 0.0f, spread(rng)));
    }
};

TEST_P(OrbsInReach, PickedUpExactlyAsAScanOfEveryOrbFinds) {
    const ReachCase& c = GetParam();
    Start();
    std::mt19937 rng(5);
    constexpr int kFrames = 90;
    size_t picked = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const float f = float(frame) / float(kFrames - 1);
        const glm::vec3 centre = glm::mix(c.centreFrom, c.centreTo, f);
        const float radius = glm::mix(c.radiusFrom, c.radiusTo, f);
        // Centre and radius must be set before the frame runs, so that the manager and the scan
        // below judge by the same values.
        ModelGamePlay::SetPlayerCenterPos(centre);
        ModelGamePlay::ExpGetRadius = radius;
        // New orbs every so often, some of them pooled ones picked up before and dropped again.
        if (frame % 15 == 0) DropAround(centre + glm::vec3(radius * 0.5f, 0.0f, 0.0f), radius, rng);
        // Frame 45 is also a drop frame, so orbs dropped just above are moved too, and reach has
        // to follow their current positions, not those at the drop.
        if (frame == kFrames / 2 && c.managerMove != glm::vec3(0.0f))
            Experience().transform().SetPosition(Experience().transform().Position() + c.managerMove);
        // What a scan of every orb picks up this frame; everything else stays as it is.
        std::vector<bool> before, expected;
        // Taken before the frame, since the pick-up itself clears the active flag.
        for (const game::ExpState& e : Experience().ExpList()) {
            before.push_back(e.active);
            expected.push_back(e.active && e.expTrans &&
                               !(game::Calculate2D::Distance2D(e.expTrans->Position(), centre) >= radius));
        }
        engine.Frame(kDt);
        const auto& list = Experience().ExpList();
        ASSERT_EQ(list.size(), expected.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Catches both errors: an orb in reach that was missed and one taken from outside. An
            // entry already inactive must stay so.
            EXPECT_EQ(list[i].active, before[i] && !expected[i]) << "frame " << frame << ", orb " << i;
            picked += expected[i];
        }
    }
    // Without this, a case with no orb in reach would pass by comparing nothing but unchanged
    // flags.
    EXPECT_GT(picked, 50u) << "the case picks orbs up";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrbsInReach,
    ::testing::Values(
        ReachCase{"StandingOnACellCorner", {0, 1, 0}, {0, 1, 0}, 5.0f, 5.0f, {0, 0, 0}},
        ReachCase{"WalkingAcrossCells", {-13.7f, 1, 2.2f}, {21.3f, 1, -9.9f}, 5.0f, 5.0f, {0, 0, 0}},
        ReachCase{"RadiusGrowing", {3.3f, 1, 3.3f}, {-6.1f, 1, 8.0f}, 2.0f, 17.0f, {0, 0, 0}},
        ReachCase{"RadiusWiderThanTheField", {0, 1, 0}, {1, 1, 1}, 400.0f, 400.0f, {0, 0, 0}},
        ReachCase{"ManagerMoved", {0, 1, 0}, {10, 1, 0}, 5.0f, 6.0f, {7.5f, 0, -3.0f}},
        ReachCase{"FarFromTheOrigin", {-5000.1f, 1, 12000.3f}, {-4990.0f, 1, 11990.0f}, 5.0f, 5.0f, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace run_test
