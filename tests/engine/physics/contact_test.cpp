/*
 * Builds small scenes, runs them for a set number of physics steps, then checks which contact
 * events reached which objects and where the bodies ended up. ContactLog components turn callbacks
 * into text lines such as "enter wall" and keep the collision data beside them, so order, count
 * and the other party are checked together. A step covers 0.02 seconds, so a body at 5 units per
 * second moves 0.1 units per step. The step counts are worked out from such speeds and distances,
 * so a change to either needs the counts worked out again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace vk;
using vk::test::ContactLog;
using vk::test::PhysicsTest;
using ::testing::ElementsAre;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, BodyPassingThroughATriggerGetsOneEnterAndOneExit) {
    BoxCollider& gate = Box("gate", {0, 0, 0}, {2, 2, 0.5f});
    gate.SetTrigger(true);
    auto& gateLog = gate.gameObject().AddComponent<ContactLog>();
    // Bodies made by Ball feel no gravity, so the speed set below is kept and the path stays
    // straight along z.
    Rigidbody& ball = Ball("ball", {0, 0, -3});
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    ball.SetVelocity({0, 0, 5});
    Step(60);   // 3 units in, 3 units out
    // Both sides get an event that names the other object, and the steps spent inside the gate add
    // no line of their own.
    EXPECT_THAT(gateLog.lines, ElementsAre("trigger enter ball", "trigger exit ball"));
    EXPECT_THAT(ballLog.lines, ElementsAre("trigger enter gate", "trigger exit gate"));
    EXPECT_NEAR(ball.transform().Position().z, 3.0f, 0.05f) << "a trigger does not slow the body";
}

TEST_F(ContactTest, FallingBodyLandsOnStaticGroundWithEnterPointNormalAndVelocity) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    SphereCollider& s = Sphere("ball", {0, 2, 0});
    auto& body = s.gameObject().AddComponent<Rigidbody>();
    auto& log = s.gameObject().AddComponent<ContactLog>();
    // The ball drops 1.5 units before it touches. At 9.81 units per second squared that takes
    // about 0.55 seconds, or 28 steps, and the rest let it settle.
    Step(60);
    ASSERT_THAT(log.lines, ElementsAre("enter ground"));
    const Collision& c = log.collisions[0];
    EXPECT_EQ(c.rigidbody(), nullptr) << "the ground is static";
    EXPECT_EQ(&c.thisCollider(), &s);
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    // This is the other side's velocity minus the ball's own, recorded at impact: 0 - (-5.4) gives
    // about 5.4, although the body is at rest by now.
    EXPECT_GT(c.relativeVelocity.y, 4.0f) << "the ground comes up at the falling ball";
    EXPECT_NEAR(body.transform().Position().y, 0.5f, 0.05f) << "it rests on the ground, written back";
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.1f);
}

TEST_F(ContactTest, CollisionExitWhenTheBodiesPartAgain) {
    Box("wall", {0, 0, 0}, {4, 4, 1});
    Rigidbody& ball = Ball("ball", {0, 0, -3});
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    ball.SetVelocity({0, 0, 5});
    // The ball's surface meets the wall when its centre is at z -1, after 2 units or 20 steps. The
    // last 5 steps show that it stays there without an exit.
    Step(25);
    ASSERT_THAT(log.lines, ElementsAre("enter wall"));
    EXPECT_LT(ball.transform().Position().z, -0.9f) << "the wall stops it";
    ball.SetVelocity({0, 0, -5});
    Step(10);
    EXPECT_THAT(log.lines, ElementsAre("enter wall", "exit wall"));
}

// As the table has it, two solid colliders meet when at least one is dynamic, while a pair with a
// trigger needs only a Rigidbody of either kind on one side. Two static colliders stay silent even
// if one is a trigger.
TEST_F(ContactTest, PairRules) {
    // Which pairs meet: static, kinematic and dynamic against each other, solid or trigger.
    enum Kind { Static, Kinematic, Dynamic };
    struct Case {
        Kind a;
        bool aTrigger;
        Kind b;
        bool bTrigger;
        const char* expected;   // what a's object hears, "" for nothing
    };
    const Case cases[] = {
        {Dynamic, false, Static, false, "enter b"},
        {Dynamic, false, Kinematic, false, "enter b"},
        {Dynamic, false, Dynamic, false, "enter b"},
        {Kinematic, false, Static, false, ""},
        {Kinematic, false, Kinematic, false, ""},
        {Static, false, Static, true, ""},
        {Static, true, Kinematic, false, "trigger enter b"},
        {Dynamic, false, Static, true, "trigger enter b"},
        {Kinematic, true, Kinematic, true, "trigger enter b"},
    };
    for (const Case& c : cases) {
        // GameObject::Create takes no engine, so the objects below have to land in this newest
        // one, whose Frame runs them. A new engine per case also keeps earlier pairs from being
        // heard.
        Engine local;
        Physics::Install(local);
        auto make = [](const char* name, Kind kind, bool trigger, float x) -> ContactLog& {
            GameObject& o = GameObject::Create(name);
            o.transform().SetPosition({x, 0, 0});
            o.AddComponent<BoxCollider>().SetTrigger(trigger);
            // A static object is one with a collider and no Rigidbody.
            if (kind != Static) {
                auto& rb = o.AddComponent<Rigidbody>();
                rb.SetUseGravity(false);
                rb.SetKinematic(kind == Kinematic);
            }
            return o.AddComponent<ContactLog>();
        };
        ContactLog& a = make("a", c.a, c.aTrigger, 0.0f);
        // The boxes are 1 wide, so centres 0.9 apart overlap by 0.1 and a single frame is enough
        // to report the pair.
        make("b", c.b, c.bTrigger, 0.9f);   // overlapping from the start
        local.Frame(kStep);
        std::string heard = a.lines.empty() ? "" : a.lines[0];
        EXPECT_EQ(heard, c.expected) << "a " << c.a << (c.aTrigger ? " trigger" : "") << ", b " << c.b
                                     << (c.bTrigger ? " trigger" : "");
    }
}

TEST_F(ContactTest, ChildColliderContactReachesTheChildAndTheBody) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& mecha = Make("mecha", {0, 1.5f, 0});
    auto& body = mecha.AddComponent<Rigidbody>();
    // The foot sits off to one side at x 0.6. Without this the body would tip over it on landing
    // and the resting height below would not hold.
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    mecha.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto& bodyLog = mecha.AddComponent<ContactLog>();
    // The position is in world space: the foot's underside is at y 0.5 and the main box's at 1.0,
    // so the foot lands first.
    BoxCollider& foot = Box("foot", {0.6f, 0.75f, 0}, {0.3f, 0.5f, 0.3f}, &mecha.transform());
    auto& footLog = foot.gameObject().AddComponent<ContactLog>();
    Step(80);
    // It may bounce once or twice on landing; it ends resting on its foot.
    ASSERT_FALSE(footLog.lines.empty());
    EXPECT_EQ(footLog.lines.front(), "enter ground");
    // A bounce adds an exit followed by a new enter, so a last line of "enter" means that the foot
    // is on the ground at the end.
    EXPECT_EQ(footLog.lines.back(), "enter ground");
    EXPECT_EQ(&footLog.collisions[0].thisCollider(), &foot);
    EXPECT_EQ(bodyLog.lines, footLog.lines) << "the body hears its child's contacts too";
    ASSERT_FALSE(bodyLog.collisions.empty());
    EXPECT_EQ(&bodyLog.collisions[0].thisCollider(), &foot);
    EXPECT_EQ(foot.AttachedRigidbody(), &body);
    EXPECT_NEAR(foot.transform().Position().y, 0.25f, 0.05f) << "the foot carries the body";
}

TEST_F(ContactTest, KinematicBodyMovedByTransformWritesPushesADynamicOne) {
    BoxCollider& pusher = Box("pusher", {-2, 0, 0});
    auto& kin = pusher.gameObject().AddComponent<Rigidbody>();
    kin.SetKinematic(true);
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    for (int i = 0; i < 50; ++i) {
        // Contact begins when the pusher reaches x -1, after 20 moves. The other 30 take it to x
        // 0.5 with its face at 1.0, so the ball's centre must be ahead of that. 0.05 per 0.02
        // seconds gives the 2.5 checked below.
        pusher.transform().SetPosition({-2.0f + 0.05f * float(i + 1), 0, 0});   // 2.5 units per second
        Step();
    }
    EXPECT_THAT(log.lines, ElementsAre("enter pusher"));
    EXPECT_GT(ball.transform().Position().x, 0.9f) << "pushed ahead of the box";
    EXPECT_GT(ball.Velocity().x, 1.0f);
    EXPECT_NEAR(kin.Velocity().x, 2.5f, 0.01f) << "the kinematic body's velocity comes from its moves";
}

TEST_F(ContactTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    Box("wall", {0, 0, 0}, {4, 4, 1}).gameObject().SetLayer(9);
    Rigidbody& ball = Ball("ball", {0, 0, -3});
    ball.gameObject().SetLayer(8);
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, since the setting belongs to the pair and not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    ball.SetVelocity({0, 0, 5});
    Step(60);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_GT(ball.transform().Position().z, 2.5f);
}

TEST_F(ContactTest, CallbacksAreSafeAgainstTheDestroysTheyCause) {
    // Three balls land on one plate in the same step, each ball's contact delivered before the
    // plate's; the first ball to hear of the plate destroys it.
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 3; ++i) {
        Rigidbody& ball = Ball("ball" + std::to_string(i), {float(i) * 2.0f, 0.55f, 0});
        ball.SetVelocity({0, -2, 0});
        logs.push_back(&ball.gameObject().AddComponent<ContactLog>());
        // "enter " is 6 characters long, so substr(6) leaves the other object's name: "enter
        // plate" gives "plate". This suits enter lines only.
        logs.back()->onLine = [](const std::string& line) { Destroy(GameObject::Find(line.substr(6))); };
    }
    BoxCollider& plate = Box("plate", {0, -0.5f, 0}, {20, 1, 20});
    // The plate's log dies with the plate: what it hears is kept out here.
    std::vector<std::string> plateHeard;
    plate.gameObject().AddComponent<ContactLog>().onLine = [&](const std::string& line) { plateHeard.push_back(line); };
    // The balls start 0.05 above the plate and sink 0.04 per step, so all of them reach it in the
    // second step.
    Step(5);
    EXPECT_EQ(GameObject::Find("plate"), nullptr);
    EXPECT_THAT(logs[0]->lines, ElementsAre("enter plate"));
    EXPECT_TRUE(logs[1]->lines.empty()) << "no contact with a destroyed collider";
    EXPECT_TRUE(logs[2]->lines.empty());
    EXPECT_TRUE(plateHeard.empty()) << "the plate was destroyed before its side of the first contact";
    // The three balls are what remains, so the plate has really been removed and not just hidden
    // from Find.
    EXPECT_EQ(engine.ObjectCount(), 3u);
}

TEST_F(ContactTest, NoTimeScaleNoSteps) {
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    ball.SetVelocity({1, 0, 0});
    Time::SetTimeScale(0.0f);
    Step(10);
    // Exact equality is meant here: with no step run, nothing may touch the position. The velocity
    // survives the pause and gives 10 * 0.02 * 1 = 0.2 afterwards.
    EXPECT_EQ(ball.transform().Position().x, 0.0f);
    Time::SetTimeScale(1.0f);
    Step(10);
    EXPECT_NEAR(ball.transform().Position().x, 0.2f, 1e-3f);
}

}  // namespace
