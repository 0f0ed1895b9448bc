// Experience orbs: drops, the pull within the pick-up radius and the real-time credit.
#include <gmock/gmock.h>

#include "tests/game/run/RunWorld.h"

namespace run_test {
namespace {

using game::ModelGamePlay;

class Orbs : public World {
protected:
    Orbs() {
        engine.Frame(kDt);   // the experience table: level 0 needs more than 10
        ModelGamePlay::SetPlayerCenterPos({0.0f, 1.0f, 0.0f});
    }
    void Start() { game::GameStartEvent::Trigger(); }
    // Goes through the entry's transform, so the orb must still exist; at() throws on an index
    // past the list.
    vk::GameObject& Orb(size_t i) { return Experience().ExpList().at(i).expTrans->gameObject(); }
};

TEST_F(Orbs, SmallOrbsSitAboveAndBesideTheDropAndLargeOnesOnIt) {
    Start();
    // The value picks the template: 4 makes a small orb, shifted by 0.4 on each axis, and 5 a
    // large one exactly on the drop point.
    Experience().ExpDrop(4, {20.0f, 0.0f, 20.0f});
    Experience().ExpDrop(5, {30.0f, 0.0f, 20.0f});
    ASSERT_EQ(Experience().ExpList().size(), 2u);
    EXPECT_EQ(Orb(0).transform().Position(), glm::vec3(20.4f, 0.4f, 20.4f));
    EXPECT_EQ(Orb(0).Name(), kOrbSmall);
    EXPECT_EQ(Orb(1).transform().Position(), glm::vec3(30.0f, 0.0f, 20.0f));
    EXPECT_EQ(Orb(1).Name(), kOrbLarge);
    for (size_t i = 0; i < 2; ++i) {
        const glm::vec3 e = Orb(i).transform().EulerAngles();
        // Maps angles above 180 to negative ones, so 350 counts as a tilt of -10.
        const float tilt = e.x > 180.0f ? e.x - 360.0f : e.x;
        EXPECT_LE(std::abs(tilt), 60.0f + 1e-3f);
        EXPECT_NEAR(std::remainder(e.y, 360.0f), 0.0f, 1e-3f);
    }
}

TEST_F(Orbs, CollectedOnlyStrictlyInsideTheRadiusAndCreditedAfterTwoTenthsOfASecond) {
    Start();
    ASSERT_EQ(ModelGamePlay::ExpGetRadius, 5.0f);
    // 3 and 4 along the axes make exactly 5, which is not inside a radius of 5. The next orb is 8
    // above the player's centre, yet 4.99 away on the ground.
    Experience().ExpDrop(5, {3.0f, 0.0f, 4.0f});     // 5 away in the ground plane
    Experience().ExpDrop(6, {0.0f, 9.0f, 4.99f});   // height does not count
    engine.Frame(kDt);
    EXPECT_TRUE(Experience().ExpList()[0].active);
    EXPECT_FALSE(Experience().ExpList()[1].active);
    // 10 frames, about 0.156 s after the pick-up; the 6 frames of the next run bring it to 0.25 s,
    // past the credit at 0.2 s.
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
    // The level-up sets experience to zero; the 6 above the requirement are not carried over.
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 0);
}

TEST_F(Orbs, OrbsFlyToTheMecha) {
    Start();
    Experience().ExpDrop(5, {3.0f, 0.0f, 0.0f});
    vk::GameObject& orb = Orb(0);
    // 12 frames, 0.1875 s, so the orb is looked at just before its credit is due.
    Run(0.19f);
    EXPECT_LT(glm::length(orb.transform().Position() - ModelGamePlay::PlayerCenterPos()), 0.5f);
}

TEST_F(Orbs, CreditGoesOnWhileTheGameIsPaused) {
    Start();
    Experience().ExpDrop(5, {1.0f, 0.0f, 0.0f});
    engine.Frame(kDt);
    // Paused after the pick-up but before the credit, so only a real-time delay can finish.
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
    // The orb dropped after the defeat is still lying there, so the revive alone lets it be
    // collected.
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
    // Both land outside the radius and stay active. The 5 takes the pooled large orb and its
    // existing entry; the 3 needs a small orb, which adds a second entry.
    for (int value : {5, 3}) {
        Experience().ExpDrop(value, {40.0f, 0.0f, 40.0f});
        ASSERT_EQ(Experience().ExpList().size(), value == 5 ? 1u : 2u);
    }
    // 5 times 1.5 is 7.5, and a tie rounds to the even 8.
    EXPECT_EQ(Experience().ExpList()[0].expValue, 8) << "7.5 to the even neighbour";
    EXPECT_TRUE(Experience().ExpList()[0].active);
}

TEST_F(Orbs, CreditsDieWithTheirManagerAndWithTheirOrb) {
    Start();
    Experience().ExpDrop(5, {1.0f, 0.0f, 0.0f});
    Experience().ExpDrop(6, {-1.0f, 0.0f, 0.0f});
    engine.Frame(kDt);
    // Destroyed between pick-up and credit, while its 6 points are still pending.
    vk::Destroy(&Orb(1));
    Run(0.3f);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 5) << "the orb that is gone credits nothing";

    // 5 and 4 make 9, below the 10 needed, so the zero at the end cannot come from a level-up.
    Experience().ExpDrop(4, {1.0f, 0.0f, 0.0f});
    engine.Frame(kDt);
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
    // The base 5 plus the saved 2; adding the bonus again on top of the first run's radius would
    // give 9.
    EXPECT_EQ(ModelGamePlay::ExpGetRadius, 7.0f);
}

}  // namespace
}  // namespace run_test
