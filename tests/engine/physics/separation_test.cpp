// Separation groups: bodies of one group are kept apart by the grid pass, not by contacts, and
// still meet everything outside the group.
#include <cmath>
#include <random>

#include "PhysicsFixture.h"

namespace vk::test {
namespace {

constexpr float kRadius = kSoldierRadius;
constexpr int kGroup = 1;

// The frame steps a game runs at: a fixed 1/60 s, a slow 0.03 s, and a jittered one.
struct FrameSteps {
    const char* name;
    float dt;
    bool jitter;
};
const FrameSteps kFrameSteps[] = {{"At60", 1.0f / 60.0f, false}, {"At0_03", 0.03f, false}, {"Jittered", 1.0f / 60.0f, true}};

class SeparationTest : public PhysicsTest, public ::testing::WithParamInterface<FrameSteps> {
protected:
    float NextDt() {
        if (!GetParam().jitter) return GetParam().dt;
        return std::uniform_real_distribution<float>(0.008f, 0.04f)(rng_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(NextDt());
    }

    // A soldier in the group unless asked otherwise.
    Rigidbody& Soldier(const std::string& name, const glm::vec3& at, int group = kGroup) {
        return PhysicsTest::Soldier(name, at, group);
    }
    static float Apart(const Rigidbody& a, const Rigidbody& b) {
        const glm::vec3 d = a.transform().Position() - b.transform().Position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    std::mt19937 rng_{17};
};

INSTANTIATE_TEST_SUITE_P(Steps, SeparationTest, ::testing::ValuesIn(kFrameSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SeparationTest, TwoSoldiersInsideEachOtherAreApartWithinAFewSteps) {
    struct Case {
        const char* what;
        glm::vec3 second;
    };
    const Case cases[] = {{"overlapping", {0.1f, 0.0f, 0.05f}}, {"on the same spot", {0.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody& a = Soldier("a", {0.0f, 0.0f, 0.0f});
        Rigidbody& b = Soldier("b", c.second);
        auto& log = a.gameObject().AddComponent<ContactLog>();
        Frames(10);   // 0.17 to 0.3 s: a handful of steps
        EXPECT_GE(Apart(a, b), 2.0f * kRadius - 0.01f);
        // They were pushed, not knocked: nothing keeps them moving.
        const glm::vec3 pa = a.transform().Position();
        Frames(10);
        EXPECT_NEAR(glm::length(a.transform().Position() - pa), 0.0f, 1e-4f);
        EXPECT_EQ(a.transform().Position().y, 0.0f);
        // Their meeting is the grid pass's business: no contact, no event.
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(Physics::TouchingPairCount(), 0);
        Destroy(&a.gameObject());
        Destroy(&b.gameObject());
        Frames(1);
    }
}

// Seen from above a soldier is a disc of its radius, whichever way it faces: two pushed apart
// end up touching, not as far apart as their turned boxes would keep them.
TEST_P(SeparationTest, PushedApartToTheirRadiiWhicheverWayTheyFace) {
    for (float yaw : {0.0f, 30.0f, 45.0f, 90.0f, 135.0f}) {
        SCOPED_TRACE(yaw);
        Rigidbody& a = Soldier("a", {0.0f, 0.0f, 0.0f});
        Rigidbody& b = Soldier("b", {0.3f, 0.0f, 0.2f});
        a.transform().SetRotation(EulerToQuat({0.0f, yaw, 0.0f}));
        b.transform().SetRotation(EulerToQuat({0.0f, -yaw, 0.0f}));
        Frames(20);
        EXPECT_GE(Apart(a, b), 2.0f * kRadius - 0.01f);
        EXPECT_LE(Apart(a, b), 2.0f * kRadius + 0.01f);
        Destroy(&a.gameObject());
        Destroy(&b.gameObject());
        Frames(1);
    }
}

TEST_P(SeparationTest, OutsideTheGroupBodiesStillMeetThroughContacts) {
    Rigidbody& member = Soldier("member", {0.0f, 0.0f, 0.0f});
    Rigidbody& other = Soldier("other", {0.3f, 0.0f, 0.0f}, 0);
    auto& log = member.gameObject().AddComponent<ContactLog>();
    Frames(30);
    EXPECT_GE(Apart(member, other), 2.0f * kRadius - 0.05f);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "enter other");
}

// A crowd walked into an obstacle every frame, as the game walks its soldiers (transform writes),
// for several seconds: the grid pass pushes the crowd together, the obstacle holds them all.
TEST_P(SeparationTest, ACrowdPressedAgainstAWallOrTheMechaNeverGetsThrough) {
    struct Case {
        const char* what;
        glm::vec3 size;
        bool body;
        bool kinematic;
    };
    const Case cases[] = {
        {"a static wall", {1.0f, 3.0f, 30.0f}, false, false},
        {"a kinematic hull", {2.0f, 3.0f, 30.0f}, true, true},
        {"a heavy free body with its position frozen", {2.0f, 3.0f, 30.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float face = -c.size.x * 0.5f;   // the side the crowd comes from
        BoxCollider& wall = Box("wall", {0.0f, 1.5f, 0.0f}, c.size);
        if (c.body) {
            auto& rb = wall.gameObject().AddComponent<Rigidbody>();
            rb.SetUseGravity(false);
            rb.SetMass(1000.0f);
            rb.SetKinematic(c.kinematic);
            rb.SetConstraints(RigidbodyConstraints::FreezeAll);
        }
        std::vector<Rigidbody*> crowd;
        for (int i = 0; i < 60; ++i)
            crowd.push_back(&Soldier("s" + std::to_string(i), {face - 1.0f - float(i % 6) * 0.5f, 0.0f,
                                                               float(i / 6) * 0.5f - 2.5f}));
        float worst = -1e9f;
        for (int frame = 0; frame < 300; ++frame) {
            const float dt = NextDt();
            for (Rigidbody* s : crowd) {
                Transform& t = s->transform();
                t.SetPosition(t.Position() + glm::vec3(6.0f * dt, 0.0f, 0.0f));
            }
            engine.Frame(dt);
            for (Rigidbody* s : crowd) worst = std::max(worst, s->transform().Position().x);
        }
        // None ever gets through, nor more than three quarters of its radius into it.
        EXPECT_LT(worst, face - 0.25f * kRadius);
        for (Rigidbody* s : crowd) Destroy(&s->gameObject());
        Destroy(&wall.gameObject());
        Frames(1);
    }
}

TEST_F(PhysicsTest, AMemberThatCannotMoveTakesNoShareOfThePush) {
    struct Case {
        const char* what;
        bool kinematic;
        RigidbodyConstraints constraints;
    };
    const Case cases[] = {
        {"kinematic", true, RigidbodyConstraints::FreezeRotation},
        {"position frozen", false, RigidbodyConstraints::FreezeAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto make = [&](const char* name, const glm::vec3& at) -> Rigidbody& {
            GameObject& o = Make(name, at);
            o.AddComponent<SphereCollider>().SetRadius(kRadius);
            auto& rb = o.AddComponent<Rigidbody>();
            rb.SetUseGravity(false);
            rb.SetSeparationGroup(kGroup);
            return rb;
        };
        Rigidbody& still = make("still", {0.0f, 0.0f, 0.0f});
        still.SetKinematic(c.kinematic);
        still.SetConstraints(c.constraints);
        Rigidbody& mover = make("mover", {0.4f, 0.0f, 0.0f});
        mover.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
        Step(5);
        EXPECT_EQ(still.transform().Position(), glm::vec3(0.0f));
        EXPECT_NEAR(mover.transform().Position().x, 2.0f * kRadius, 0.01f);
        EXPECT_EQ(mover.transform().Position().z, 0.0f);
        Destroy(&still.gameObject());
        Destroy(&mover.gameObject());
        Step();
    }
}

TEST_F(PhysicsTest, BodiesOfDifferentGroupsOrAtDifferentHeightsAreLeftToTheSimulation) {
    auto make = [&](const char* name, const glm::vec3& at, int group) -> Rigidbody& {
        GameObject& o = Make(name, at);
        o.AddComponent<SphereCollider>().SetRadius(kRadius);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
        rb.SetSeparationGroup(group);
        return rb;
    };
    // One group, one above the other: nothing overlaps, nothing moves.
    Rigidbody& low = make("low", {0.0f, 0.0f, 0.0f}, 1);
    Rigidbody& high = make("high", {0.1f, 1.0f, 0.0f}, 1);
    // Two groups, overlapping: contacts push them apart and tell of it.
    Rigidbody& a = make("a", {10.0f, 0.0f, 0.0f}, 1);
    Rigidbody& b = make("b", {10.3f, 0.0f, 0.0f}, 2);
    auto& log = a.gameObject().AddComponent<ContactLog>();
    Step(20);
    EXPECT_EQ(low.transform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(high.transform().Position(), glm::vec3(0.1f, 1.0f, 0.0f));
    EXPECT_GT(std::abs(a.transform().Position().x - b.transform().Position().x), 0.5f);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "enter b");
}

TEST_F(PhysicsTest, JoiningAGroupInTheWorldEndsTheContactBetweenItsMembers) {
    auto make = [&](const char* name, const glm::vec3& at) -> Rigidbody& {
        GameObject& o = Make(name, at);
        o.AddComponent<SphereCollider>().SetRadius(kRadius);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
        return rb;
    };
    Rigidbody& a = make("a", {0.0f, 0.0f, 0.0f});
    Rigidbody& b = make("b", {0.65f, 0.0f, 0.0f});
    Step();
    ASSERT_EQ(Physics::TouchingPairCount(), 1);
    a.SetSeparationGroup(kGroup);
    b.SetSeparationGroup(kGroup);
    Step();
    EXPECT_EQ(Physics::TouchingPairCount(), 0);
}

TEST_F(PhysicsTest, ANegativeSeparationGroupIsRefused) {
    Rigidbody& rb = Ball("ball", glm::vec3(0.0f));
    rb.SetSeparationGroup(3);
    rb.SetSeparationGroup(-1);
    EXPECT_EQ(rb.SeparationGroup(), 3);
}

}  // namespace
}  // namespace vk::test
