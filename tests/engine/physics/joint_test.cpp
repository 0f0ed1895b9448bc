/*
 * Hangs bars and balls on joints, steps the world and checks that anchors stay together, that
 * limits hold and that a joint without a usable partner lets its body go. Joint components are set
 * up first and take effect when the world steps, so anchors, axes and connected bodies are given
 * before the first step. A hinge or character joint with no connected body holds its bar to a
 * fixed point in the world. Most checks allow a small tolerance because the solver corrects errors
 * over several steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

using namespace vk;
using vk::test::PhysicsTest;

namespace {

// Degrees in one radian, for the result of std::asin.
constexpr float kDeg = 57.2957795f;

class JointTest : public PhysicsTest {
protected:
    // A 2-long bar lying along +x from the pivot at (0, 5, 0), free to fall.
    Rigidbody& Bar(const std::string& name, const glm::vec3& pivot = {0, 5, 0}, Transform* parent = nullptr) {
        // The box is centred 1 unit beyond the pivot, which puts the pivot at (-1, 0, 0) in the
        // bar's own space. That is the anchor the tests use.
        BoxCollider& box = Box(name, pivot + glm::vec3(1, 0, 0), {2, 0.2f, 0.2f}, parent);
        return box.gameObject().AddComponent<Rigidbody>();
    }
    // Degrees the bar's far end has dropped below the horizontal.
    static float Drop(const Rigidbody& bar) { return std::asin(std::clamp(-bar.transform().Right().y, -1.0f, 1.0f)) * kDeg; }
};

TEST_F(JointTest, HingeTurnsAboutItsAxisWithinItsLimits) {
    for (bool limited : {false, true}) {
        Engine local;
        Physics::Install(local);
        Rigidbody& bar = Bar("bar");
        auto& hinge = bar.gameObject().AddComponent<HingeJoint>();
        hinge.SetAnchor({-1, 0, 0});
        hinge.SetAxis({0, 0, 1});
        // Falling from +x towards -y is a negative turn about +z, so it is the -30 end that stops
        // the bar.
        if (limited) hinge.SetLimits(true, -30.0f, 30.0f);
        float deepest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            local.Frame(kStep);
            // The peak is kept because the bar may swing back before the last step.
            deepest = std::max(deepest, Drop(bar));
            glm::vec3 pivot = bar.transform().TransformPoint({-1, 0, 0});
            ASSERT_LT(glm::length(pivot - glm::vec3(0, 5, 0)), 0.05f) << "the pivot holds";
            ASSERT_NEAR(bar.transform().Forward().z, 1.0f, 1e-3f) << "it turns about z only";
        }
        if (limited) {
            EXPECT_GT(deepest, 25.0f);
            EXPECT_LT(deepest, 33.0f);
        } else {
            EXPECT_GT(deepest, 80.0f);
        }
    }
}

TEST_F(JointTest, CharacterJointSwingStaysInItsCone) {
    Rigidbody& bar = Bar("bar");
    auto& j = bar.gameObject().AddComponent<CharacterJoint>();
    j.SetAnchor({-1, 0, 0});
    // The twist axis runs along the bar, so falling, a turn about z, counts as swing and meets the
    // 20 degree limit.
    j.SetAxis({1, 0, 0});
    j.SetSwingAxis({0, 0, 1});
    j.SetSwingLimits(20.0f, 20.0f);
    float deepest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        deepest = std::max(deepest, Drop(bar));
    }
    EXPECT_GT(deepest, 15.0f);
    EXPECT_LT(deepest, 24.0f);
    EXPECT_LT(glm::length(bar.transform().TransformPoint({-1, 0, 0}) - glm::vec3(0, 5, 0)), 0.02f);
}

TEST_F(JointTest, FixedJointLocksTheTwoBodiesTogether) {
    // Pushed sideways, the locked pair spins about its middle as one rigid piece.
    Rigidbody& a = Ball("a", {0, 0, 0});
    Rigidbody& b = Ball("b", {2, 0, 0});
    b.gameObject().AddComponent<FixedJoint>().SetConnectedBody(&a);
    a.SetVelocity({0, 0, 1});
    // The pair's centre moves at 0.5 while each ball circles it at a radius of 1, so one second
    // turns the pair by roughly 25 degrees, well over the 10 asked for.
    Step(50);
    EXPECT_NEAR(glm::length(b.transform().Position() - a.transform().Position()), 2.0f, 0.02f);
    EXPECT_LT(AngleBetween(a.transform().Rotation(), b.transform().Rotation()), 1.0f);
    EXPECT_GT(AngleBetween(a.transform().Rotation(), glm::quat(1, 0, 0, 0)), 10.0f) << "the pair turned";
    // With equal masses the spin parts of the two velocities cancel, which leaves twice the
    // centre's 0.5, the 1 that was put in.
    EXPECT_NEAR(glm::length(a.Velocity() + b.Velocity()), 1.0f, 0.01f) << "momentum is shared, not lost";
}

TEST_F(JointTest, BodiesUnderBodiesStayJoinedWhenWrittenBack) {
    // A two-part limb as a ragdoll has it: the lower bar is a child object of the upper one and
    // hinged to it; both fall from a fixed pivot.
    Rigidbody& upper = Bar("upper");
    upper.gameObject().AddComponent<HingeJoint>().SetAnchor({-1, 0, 0});
    upper.gameObject().GetComponent<HingeJoint>()->SetAxis({0, 0, 1});
    Rigidbody& lower = Bar("lower", {2, 5, 0}, &upper.transform());
    auto& knee = lower.gameObject().AddComponent<HingeJoint>();
    knee.SetConnectedBody(&upper);
    knee.SetAnchor({-1, 0, 0});
    knee.SetAxis({0, 0, 1});
    for (int i = 0; i < 60; ++i) {
        Step();
        // The knee is the upper bar's far end and the lower bar's near end. Writing the parent's
        // transform carries the child along, so a child pose that did not allow for this would
        // pull the two points apart.
        glm::vec3 kneeOnUpper = upper.transform().TransformPoint({1, 0, 0});
        glm::vec3 kneeOnLower = lower.transform().TransformPoint({-1, 0, 0});
        ASSERT_LT(glm::length(kneeOnUpper - kneeOnLower), 0.05f) << "step " << i;
    }
    EXPECT_LT(lower.transform().Position().y, 4.0f) << "it fell";
}

TEST_F(JointTest, JointsWithoutTheirBodiesAreLoggedAndLeftOut) {
    LogCapture log;
    // No Rigidbody on the joint's object.
    Box("loose", {0, 0, 0}).gameObject().AddComponent<HingeJoint>();
    // Connected to a body destroyed before the joint was made.
    Rigidbody& other = Ball("other", {5, 0, 0});
    Rigidbody& b = Ball("b", {3, 0, 0});
    auto& j = b.gameObject().AddComponent<FixedJoint>();
    j.SetConnectedBody(&other);
    // The joint has not been through a step yet, so it meets a partner that is already gone.
    Destroy(&other.gameObject());
    Step();
    EXPECT_TRUE(log.Contains("'loose'"));
    EXPECT_TRUE(log.Contains("connected body has been destroyed"));
    b.SetVelocity({1, 0, 0});
    Step(10);
    EXPECT_NEAR(b.transform().Position().x, 3.2f, 1e-3f) << "the body moves on its own";
}

TEST_F(JointTest, ConnectedBodyDestroyedLaterFreesTheJointsBody) {
    Rigidbody& a = Ball("a", {0, 0, 0});
    Rigidbody& b = Ball("b", {2, 0, 0});
    b.gameObject().AddComponent<FixedJoint>().SetConnectedBody(&a);
    // This step brings the joint to life, so the Destroy below hits a working joint, unlike in the
    // test above.
    Step();
    Destroy(&a.gameObject());
    Step();
    b.SetVelocity({0, 1, 0});
    Step(10);
    // Had the joint turned into one that holds to the world, b would have stayed at y 0. Free, it
    // covers 10 * 0.02 * 1 = 0.2.
    EXPECT_NEAR(b.transform().Position().y, 0.2f, 1e-3f);
}

}  // namespace
