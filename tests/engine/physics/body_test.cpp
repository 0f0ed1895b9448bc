/*
 * Runs single bodies, or small groups of them, through the engine and checks what the component
 * calls promise about motion, constraints, sleep, teleports and logging. A test builds its objects
 * with the fixture's helpers, changes them through setters or transform writes, advances time in
 * steps of 0.02 s and reads back a transform, a velocity, a ray hit or the log. Several tests read
 * a result before any step has run, and the place of the step is then part of the rule under test.
 * Where a loop makes a new body for each case, the old one is destroyed first, so that cases do
 * not meet.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

using namespace vk;
using vk::test::ContactLog;
using vk::test::PhysicsTest;

namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, FreezeConstraintsHold) {
    // Gravity pulls, an off-centre blow pushes and spins: frozen axes stay as they were.
    Rigidbody& body = Ball("body", {0, 5, 0});
    // The arm is a child without a body of its own, so its collider belongs to the ball's body. It
    // sticks out to x = 0.75..1.25, beyond the ball's radius of 0.5, and gives the blow a lever of
    // one unit.
    Box("arm", {1, 5, 0}, glm::vec3(0.5f), &body.transform());
    body.SetUseGravity(true);
    body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The constraints must already be set: the y part is dropped by the setter itself, and the
    // check below reads it with no step between.
    body.SetVelocity({0, 3, 0});
    EXPECT_EQ(body.Velocity().y, 0.0f) << "a frozen axis takes no velocity";
    // The hammer flies level, since Ball turns gravity off. Its front starts at z = -2.7 and the
    // arm's near face is at -0.25, so at 10 units/s it strikes after about 0.25 s, well inside the
    // 50 steps.
    Rigidbody& hammer = Ball("hammer", {1, 5, -3}, 0.3f);
    hammer.SetMass(5.0f);
    hammer.SetVelocity({0, 0, 10});
    Step(50);
    EXPECT_NEAR(body.transform().Position().y, 5.0f, 1e-4f);
    EXPECT_LT(AngleBetween(body.transform().Rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    EXPECT_GT(body.transform().Position().z, 0.5f) << "free axes still move";

    body.SetConstraints(RigidbodyConstraints::None);
    Step(20);
    // Twenty steps are 0.4 s; a drop of half a unit in that time needs a pull of only about 6
    // units/s².
    EXPECT_LT(body.transform().Position().y, 4.5f) << "unfrozen, it falls";
}

TEST_F(BodyTest, AFreeBodyTurnsByItsAngularVelocityAndAFrozenOneOnlySlides) {
    struct Case {
        const char* what;
        RigidbodyConstraints constraints;
        // Without damping 1 rad/s for a second would be 57.3 degrees; the 55.9 in the table is
        // about 2.4% less.
        float turned;   // degrees about y after one second (1 rad/s, slowed a little by the damping)
    };
    const Case cases[] = {
        {"free", RigidbodyConstraints::None, 55.9f},
        {"rotation frozen", RigidbodyConstraints::FreezeRotation, 0.0f},
        {"rotation and height frozen, as a soldier",
         RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody& body = Ball("body", {0, 0, 0});
        body.SetConstraints(c.constraints);
        body.SetVelocity({1.5f, 0, 0});
        body.SetAngularVelocity({0, 1, 0});
        Step(50);   // one second
        // 1.5 units/s for 50 steps of 0.02 s gives 1.5. The tolerance is too tight for a slowing
        // like that of the turn, so the linear motion must be undamped.
        EXPECT_NEAR(body.transform().Position().x, 1.5f, 1e-3f);
        EXPECT_EQ(body.transform().Position().y, 0.0f);
        EXPECT_NEAR(AngleBetween(body.transform().Rotation(), glm::quat(1, 0, 0, 0)), c.turned, 0.5f);
        // The next case starts at the same origin, so this body goes and a frame passes before the
        // new one is made.
        Destroy(&body.gameObject());
        Step();
    }
}

TEST_F(BodyTest, ExplosionForceDirectionAndFalloff) {
    struct Case {
        glm::vec3 at;
        float upward;
        float expectedSpeed;   // impulse 10 on mass 1, radius 10
        glm::vec3 expectedDir;
    };
    // The push is 10 * (1 - distance / 10): at 5 units it is 5, at 2 units it is 8. In the third
    // row the centre counts as lowered by 2, so the direction runs along (2, 2, 0), but the speed
    // of 8 still comes from the true distance of 2; the lowered centre is 2.83 away and would give
    // about 7.2.
    const Case cases[] = {
        {{5, 0, 0}, 0.0f, 5.0f, {1, 0, 0}},         // half way out: half the push
        {{0, 0, -2}, 0.0f, 8.0f, {0, 0, -1}},       // near: most of it, away from the centre
        {{2, 0, 0}, 2.0f, 8.0f, glm::normalize(glm::vec3(1, 1, 0))},   // lifted by the centre's offset
        {{0, 0, 12}, 0.0f, 0.0f, {0, 0, 0}},        // beyond the radius: nothing
    };
    for (const Case& c : cases) {
        Rigidbody& b = Ball("b", c.at);
        b.AddExplosionForce(10.0f, {0, 0, 0}, 10.0f, c.upward, ForceMode::Impulse);
        // Read with no step between: an impulse changes the velocity within the call.
        glm::vec3 v = b.Velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f) << c.at.x << "," << c.at.z;
        // A zero vector cannot be normalized, so the row beyond the radius is checked for its
        // speed only.
        if (c.expectedSpeed > 0) {
            EXPECT_NEAR(glm::dot(glm::normalize(v), c.expectedDir), 1.0f, 1e-4f);
        }
        Destroy(&b.gameObject());
        Step();
    }
}

TEST_F(BodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;   // push of 4 on mass 2, one step of 0.02 s
    };
    // Force: 4 / 2 * 0.02 = 0.04. Impulse: 4 / 2 = 2, whatever the step. VelocityChange: 4,
    // whatever the mass.
    const Case cases[] = {{ForceMode::Force, 0.04f}, {ForceMode::Impulse, 2.0f}, {ForceMode::VelocityChange, 4.0f}};
    for (const Case& c : cases) {
        Rigidbody& b = Ball("b", {0, 0, 0});
        b.SetMass(2.0f);
        b.AddForce({4, 0, 0}, c.mode);
        // A plain force acts over time, so it needs the step before it shows in the velocity.
        Step();
        EXPECT_NEAR(b.Velocity().x, c.expectedSpeed, 1e-4f) << int(c.mode);
        Destroy(&b.gameObject());
    }
}

TEST_F(BodyTest, TransformWritesTeleportADynamicBodyThatKeepsItsVelocity) {
    Rigidbody& b = Ball("b", {0, 0, 0});
    b.SetVelocity({1, 0, 0});
    Step(10);
    b.transform().SetPosition({10, 0, 0});
    Step(10);
    // Ten steps at 1 unit/s add 0.2 to the written 10. Had the body's own pose won over the write,
    // x would be 0.4.
    EXPECT_NEAR(b.transform().Position().x, 10.2f, 1e-3f);
    EXPECT_NEAR(b.Velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, EachRotationWrittenToABodyIsTheOneItHasInTheWorldEvenWhenItComesBack) {
    // A long bar turned about the vertical by transform writes, to and fro and back to the very
    // same rotation; a ray down the z axis at x = 1.5 crosses the bar only when it lies along x.
    struct Turn {
        float degrees;
        bool hit;
    };
    // The bar comes back to 0 from both 90 and 30 degrees, and 0 is written twice running. A body
    // that compared the new rotation with an outdated one would keep the wrong pose in one of
    // these turns.
    const Turn turns[] = {{0.0f, true}, {90.0f, false}, {0.0f, true}, {0.0f, true},
                          {30.0f, true}, {0.0f, true},  {90.0f, false}};
    // Where the ray meets the bar's face towards +z: turned by a about y, the face's normal is
    // (sin a, 0, cos a), 0.1 from the bar's axis through the origin.
    auto distance = [](float degrees) {
        const float a = glm::radians(degrees);
        // At 0 degrees this is 5 - 0.1 = 4.9; at 30 degrees it is 5 - (0.1 - 0.75) / 0.866 = 5.75.
        // At 90 degrees the cosine is practically zero, so the function is called only for turns
        // that hit.
        return 5.0f - (0.1f - 1.5f * std::sin(a)) / std::cos(a);
    };
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        BoxCollider& bar = Box("bar", {0, 0, 0}, {4.0f, 0.2f, 0.2f});
        auto& body = bar.gameObject().AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetKinematic(kinematic);
        // With all axes frozen the simulation adds no motion of its own, so the pose comes from
        // the transform writes alone. Freezing must not block those writes.
        body.SetConstraints(RigidbodyConstraints::FreezeAll);
        for (size_t i = 0; i < std::size(turns); ++i) {
            SCOPED_TRACE("turn " + std::to_string(i));
            bar.transform().SetRotation(glm::angleAxis(glm::radians(turns[i].degrees), glm::vec3(0, 1, 0)));
            Step();
            RaycastHit hit;
            const bool found = Physics::Raycast({1.5f, 0.0f, 5.0f}, {0, 0, -1}, hit, 10.0f);
            // The bar is 4 long, so at 30 degrees it still reaches x = 1.73 and the ray at 1.5
            // meets it. At 90 degrees it covers only x = -0.1..0.1.
            ASSERT_EQ(found, turns[i].hit);
            if (found) {
                EXPECT_NEAR(hit.distance, distance(turns[i].degrees), 1e-3f);
            }
        }
        Destroy(&bar.gameObject());
        Step();
    }
}

TEST_F(BodyTest, SwitchingKinematicAtRunTime) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider& frag = Box("fragment", {0, 3, 0});
    auto& body = frag.gameObject().AddComponent<Rigidbody>();
    body.SetKinematic(true);
    Step(20);
    EXPECT_EQ(frag.transform().Position().y, 3.0f) << "kinematic: held where it is";
    body.SetKinematic(false);
    // No step has run since the switch, so the body must accept a push as a dynamic one at once.
    // On mass 1 it gives 2 units/s along z.
    body.AddForce({0, 0, 2}, ForceMode::Impulse);   // same frame as the switch
    Step(60);
    // The ground's top is at y = 0 and the box is one unit high, so its centre rests at 0.5.
    EXPECT_NEAR(frag.transform().Position().y, 0.5f, 0.05f) << "loose: it falls onto the ground";
    EXPECT_GT(frag.transform().Position().z, 0.5f) << "and took the push given with the switch";
}

TEST_F(BodyTest, RigidbodyAddedToAStaticColliderMakesItMove) {
    SphereCollider& s = Sphere("s", {0, 0, 0});
    // This step lets the collider enter the world as a static one; without it the body would be
    // there from the start and no change would be tested.
    Step();
    auto& body = s.gameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 2});
    Step(10);
    EXPECT_NEAR(s.transform().Position().z, 0.4f, 1e-3f);
    EXPECT_EQ(s.AttachedRigidbody(), &body);
    // Only the component is destroyed. The object and its collider live on, near z = 0.4 where the
    // body left them, still on the ray's line.
    Destroy(&body);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &s) << "without its body it stays on as a static collider";
    EXPECT_EQ(s.AttachedRigidbody(), nullptr);
}

TEST_F(BodyTest, SleepAndWake) {
    Rigidbody& b = Ball("b", {0, 0, 0});
    b.Sleep();
    EXPECT_TRUE(b.IsSleeping());
    // Setting a velocity wakes the body in the call itself, before the next step.
    b.SetVelocity({1, 0, 0});
    EXPECT_FALSE(b.IsSleeping());
    Step();
    EXPECT_GT(b.transform().Position().x, 0.0f);
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastSmallBodyAtAThinWall) {
    for (CollisionDetectionMode mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
        // Each mode gets its own engine, advanced by local.Frame, because Step drives the
        // fixture's engine.
        Engine local;
        Physics::Install(local);
        GameObject& wall = GameObject::Create("wall");
        wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.05f});
        GameObject& shot = GameObject::Create("shot");
        shot.transform().SetPosition({0, 0, -1});
        shot.AddComponent<SphereCollider>().SetRadius(0.05f);
        auto& rb = shot.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetDetectionMode(mode);
        // The wall is 0.05 thick. With discrete detection the shot stands at z = -1, then at 1,
        // and at neither place does it touch the wall, so it passes through.
        rb.SetVelocity({0, 0, 100});   // 2 units a step
        for (int i = 0; i < 5; ++i) local.Frame(kStep);
        if (mode == CollisionDetectionMode::Discrete) {
            EXPECT_GT(shot.transform().Position().z, 1.0f);
        } else {
            EXPECT_LT(shot.transform().Position().z, 0.0f);
        }
    }
}

TEST_F(BodyTest, BadContentIsLoggedAndSkipped) {
    LogCapture log;
    BoxCollider& flat = Box("flat", {0, 0, 5}, {2, 0, 2});
    auto& empty = Make("empty", {0, 0, 0}).AddComponent<Rigidbody>();
    Step();
    EXPECT_TRUE(log.Contains("'flat'"));
    EXPECT_TRUE(log.Contains("'empty'"));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "the zero-size box is left out";
    // A body without colliders takes no part in the simulation: neither this impulse nor gravity,
    // which is on by default, moves it from the origin.
    empty.AddForce({1, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_EQ(empty.transform().Position(), glm::vec3(0.0f));

    flat.SetSize({2, 1, 2});
    // There is no step between SetSize and the ray, so the mended box must be found by a query
    // straight away.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "mended, it comes in";

    // A zero scale is a state on the way (scaled up from nothing), not a fault.
    log.Clear();
    SphereCollider& popIn = Sphere("pop", {0, 0, -5});
    // The scale is zeroed before the first step, so no frame sees the sphere at full size.
    popIn.transform().SetLocalScale(glm::vec3(0.0f));
    Step();
    EXPECT_FALSE(log.Contains("'pop'"));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    popIn.transform().SetLocalScale(glm::vec3(1.0f));
    Step();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(BodyTest, ABodyThatLeavesTheWorldComesBackAtRest) {
    // As a pooled object does: put away while moving, taken out again elsewhere.
    Rigidbody& b = Ball("b", {0, 0, 0});
    b.SetVelocity({3, 0, 0});
    Step(5);
    // Putting the object away must drop its velocity. No frame runs before it is active again, so
    // the reset cannot wait for a step, and the exact comparisons below allow no leftover drift.
    b.gameObject().SetActive(false);
    b.transform().SetPosition({0, 0, 10});
    b.gameObject().SetActive(true);
    Step(5);
    EXPECT_EQ(b.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(b.transform().Position(), glm::vec3(0, 0, 10));
}

TEST_F(BodyTest, GravityCanBeChanged) {
    SphereCollider& s = Sphere("s", {0, 0, 0});
    auto& rb = s.gameObject().AddComponent<Rigidbody>();
    Physics::SetGravity({0, 0, 10});
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, 0, 10));
    Step(10);
    // Ten steps are 0.2 s, and 10 * 0.2 = 2.
    EXPECT_NEAR(rb.Velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-6f);
}

TEST_F(BodyTest, OnlyABodyThatNeverHadCollidersIsWarnedAbout) {
    LogCapture log;
    // The only body here with no collider at all, neither on its object nor below it, neither
    // enabled nor disabled.
    Rigidbody& bare = GameObject::Create("bare").AddComponent<Rigidbody>();
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    Step();
    EXPECT_EQ(log.Count("'bare'"), 1) << "an authoring mistake";
    EXPECT_FALSE(log.Contains("'ball'"));

    ball.GetComponent<SphereCollider>()->SetEnabled(false);   // switched off on purpose
    Step();
    EXPECT_FALSE(log.Contains("'ball'"));

    // Switched off before the first step (a soldier killed in the frame it leaves the pool),
    // on the body's own object or with the object below it that holds the collider.
    Rigidbody& early = Ball("early", {3, 0, 0});
    early.GetComponent<SphereCollider>()->SetEnabled(false);
    Rigidbody& parent = GameObject::Create("parent").AddComponent<Rigidbody>();
    // An inactive child's collider still counts as the parent having one, so no warning is due for
    // it.
    Box("part", {6, 0, 0}, glm::vec3(1.0f), &parent.transform()).gameObject().SetActive(false);
    Step(2);
    EXPECT_FALSE(log.Contains("'early'"));
    EXPECT_FALSE(log.Contains("'parent'"));
    EXPECT_EQ(log.Count("'bare'"), 1) << "named once";
    (void)bare;
}

}  // namespace

