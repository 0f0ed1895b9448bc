// Keeping the simulation and the scene's transforms in step: transform writes reach the bodies
// (and their broadphase boxes) before the next query, and what the simulation moved is written
// back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PhysicsFixture.h"

using namespace vk;
using vk::test::PhysicsTest;

namespace {

class SyncTest : public PhysicsTest {
protected:
    // A frame too short for a physics step: only the first query's catch-up brings writes in.
    void FrameWithoutStep() { engine.Frame(0.001f); }
};

// A ray of at most 2 m finds its candidates by the broadphase boxes alone: it hits a body only
// where the body's box has followed it.
bool ShortRayDownHits(const glm::vec3& at, float height) {
    return Physics::Raycast(at + glm::vec3(0, height + 0.5f, 0), {0, -1, 0}, 1.0f);
}

struct Move {
    const char* name;
    glm::vec3 by;
};
void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }

class GroupMemberMoveTest : public SyncTest, public ::testing::WithParamInterface<Move> {};

// A soldier's box keeps a leaf a little wider than itself: a small move stays inside it, a longer
// one makes the broadphase take a new leaf. Either way a query sees it where it was put.
TEST_P(GroupMemberMoveTest, AWrittenSoldierIsFoundWhereItWasPutByTheNextQuery) {
    const glm::vec3 from(0.0f, 0.0f, 0.0f);
    Rigidbody& soldier = Soldier("soldier", from, 1);
    Soldier("neighbour", {-4.0f, 0.0f, 0.0f}, 1);
    Step(3);
    ASSERT_TRUE(ShortRayDownHits(from + glm::vec3(0, 0.9f, 0), 0.9f));

    // Written between steps, looked for in a frame without a step.
    const glm::vec3 to = from + GetParam().by;
    soldier.transform().SetPosition(to);
    FrameWithoutStep();
    EXPECT_TRUE(ShortRayDownHits(to + glm::vec3(0, 0.9f, 0), 0.9f));
    EXPECT_EQ(glm::length(GetParam().by) > vk::test::kSoldierRadius,
              !ShortRayDownHits(from + glm::vec3(0, 0.9f, 0), 0.9f))
        << "found where it was only while it still covers that place";

    // And written back again, through a step.
    const glm::vec3 back = to - GetParam().by * 0.5f;
    soldier.transform().SetPosition(back);
    Step();
    EXPECT_TRUE(ShortRayDownHits(back + glm::vec3(0, 0.9f, 0), 0.9f));
    EXPECT_EQ(soldier.transform().Position(), back) << "nothing moved it in the step";
}

INSTANTIATE_TEST_SUITE_P(Moves, GroupMemberMoveTest,
                         ::testing::Values(Move{"WithinItsLeaf", {0.05f, 0.0f, 0.0f}},
                                           Move{"OutOfItsLeaf", {0.6f, 0.0f, 0.3f}},
                                           Move{"FarAway", {6.0f, 0.0f, -3.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, ABodyTheWorldMovedIsWrittenBackWithItsChildColliderAndLaterWritesToTheChildStillCount) {
    // A body whose shape holds a collider on a child object: the step moves both, and a write to
    // the child after the write-back still reshapes the body.
    Rigidbody& body = Ball("body", {0, 0, 0});
    SphereCollider& child = Sphere("child", {1.0f, 0, 0}, 0.5f, &body.transform());
    body.SetVelocity({0, 0, 5});
    Step(10);
    const glm::vec3 at = body.transform().Position();
    ASSERT_NEAR(at.z, 1.0f, 1e-3f) << "the step moved it and wrote it back";
    EXPECT_NEAR(child.transform().Position().z, at.z, 1e-5f) << "the child came along";
    EXPECT_TRUE(ShortRayDownHits(at + glm::vec3(1.0f, 0, 0), 0.5f));

    body.SetVelocity({0, 0, 0});
    child.transform().SetLocalPosition({3.0f, 0, 0});
    FrameWithoutStep();
    EXPECT_TRUE(ShortRayDownHits(at + glm::vec3(3.0f, 0, 0), 0.5f)) << "the child's own write reached the body";
    EXPECT_FALSE(ShortRayDownHits(at + glm::vec3(1.0f, 0, 0), 0.5f));
    Step(2);
    EXPECT_TRUE(ShortRayDownHits(body.transform().Position() + glm::vec3(3.0f, 0, 0), 0.5f));
    EXPECT_NEAR(child.transform().LocalPosition().x, 3.0f, 1e-5f) << "the write-back left the child where it was put";
}

TEST_F(SyncTest, ASleepingBodyIsLeftAloneUntilAWriteWakesIt) {
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    Step(3);
    ball.Sleep();
    Step(5);
    ASSERT_TRUE(ball.IsSleeping());
    EXPECT_EQ(ball.transform().Position(), glm::vec3(0.0f)) << "nothing writes a sleeping body back";

    ball.transform().SetPosition({0, 0, 4});
    FrameWithoutStep();
    EXPECT_TRUE(ShortRayDownHits({0, 0, 4}, 0.5f)) << "found where it was put, before any step";
    EXPECT_FALSE(ShortRayDownHits({0, 0, 0}, 0.5f));
    EXPECT_FALSE(ball.IsSleeping()) << "the write woke it";
    ball.SetVelocity({1, 0, 0});
    Step(5);
    EXPECT_NEAR(ball.transform().Position().x, 0.1f, 1e-4f) << "awake, it moves again";
    EXPECT_NEAR(ball.transform().Position().z, 4.0f, 1e-5f);
}

}  // namespace
