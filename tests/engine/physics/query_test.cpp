/*
 * Builds small scenes out of boxes, spheres, capsules and soldiers, then asks Physics for rays,
 * sphere overlaps and layer masks and compares the answers with distances worked out by hand. A
 * moved or rescaled transform is looked for only after SyncTransforms or after a step, whose next
 * query catches up by itself, so the order of change, sync and query matters in these tests.
 * Enabling, deactivating and destroying are instead expected to show in the very next query.
 * Several tests aim at the broadphase, where a body's box left behind would hide it from a short
 * ray. One compares the short and the long ray paths with each other over random rays.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

using namespace vk;
using vk::test::PhysicsTest;
using ::testing::UnorderedElementsAre;

namespace {

// Keeps duplicates, so a collider reported twice fails the UnorderedElementsAre checks that use
// this.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().Name());
    return out;
}

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RayHitsTheNearerOfTwoBoxesWithPointNormalAndDistance) {
    Box("far", {0, 0, 10});
    Box("near", {0, 0, 5});
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 4.5, the near face of a unit
    // box centred at 5: distances are in world units, not multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "the box lies beyond the ray's length";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";
}

TEST_F(QueryTest, RayRespectsLayerMaskAndTriggerChoice) {
    BoxCollider& near = Box("near", {0, 0, 5});
    Box("far", {0, 0, 10});
    near.gameObject().SetLayer(8);
    struct Case {
        const char* what;
        int layer;
        bool trigger;
        int mask;
        QueryTriggers triggers;
        const char* expected;
    };
    const Case cases[] = {
        {"all layers", 8, false, Physics::kAllLayers, QueryTriggers::Collide, "near"},
        {"mask without layer 8", 8, false, ~(1 << 8), QueryTriggers::Collide, "far"},
        {"mask of layer 8 only", 8, false, 1 << 8, QueryTriggers::Collide, "near"},
        {"ignore-raycast layer, default mask", Physics::kIgnoreRaycastLayer, false, Physics::kDefaultRaycastLayers,
         QueryTriggers::Collide, "far"},
        {"ignore-raycast layer, all layers", Physics::kIgnoreRaycastLayer, false, Physics::kAllLayers,
         QueryTriggers::Collide, "near"},
        {"trigger hit", 0, true, Physics::kAllLayers, QueryTriggers::Collide, "near"},
        {"trigger skipped", 0, true, Physics::kAllLayers, QueryTriggers::Ignore, "far"},
    };
    // The near box stands in front in every case, so "far" as the answer means that the mask or
    // the trigger choice filtered the near one out. The ray must then go on to the next box rather
    // than report a miss.
    for (const Case& c : cases) {
        near.gameObject().SetLayer(c.layer);
        near.SetTrigger(c.trigger);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.triggers)) << c.what;
        EXPECT_EQ(hit.collider->gameObject().Name(), c.expected) << c.what;
        // Ends the frame, so the next case's layer and trigger flag are set and queried in a fresh
        // one.
        Step();
    }
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotReportIt) {
    Box("around", {0, 0, 0}, {2, 2, 2});
    Sphere("ball", {0, 0, 0.5f}, 0.25f);
    Box("wall", {0, 0, 5});
    RaycastHit hit;
    // The ball spans z 0.25 to 0.75 and the surrounding box ends at z 1, so the ray meets the ball
    // before it would leave the box.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "ball") << "the box around the origin is skipped, not what is in it";
    // Now the ray starts at the ball's centre, inside both shapes, and both must be skipped.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "wall");
}

// The colliders are made in the order c, a, b, so the expected order can come only from sorting by
// distance. The box at x 3 begins at x 2.5, clear of the ray.
TEST_F(QueryTest, RaycastAllReturnsEveryColliderNearestFirst) {
    Box("c", {0, 0, 9});
    Sphere("a", {0, 0, 3});
    Box("b", {0, 0, 6});
    Box("aside", {3, 0, 6});
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "a");
    EXPECT_EQ(hits[1].collider->gameObject().Name(), "b");
    EXPECT_EQ(hits[2].collider->gameObject().Name(), "c");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapFindsExactlyTheCollidersInTheSphere) {
    Box("box in", {2.4f, 0, 0});            // its face at 1.9
    Sphere("sphere in", {0, 2.2f, 0}, 0.3f);   // reaches 1.9
    auto& cap = Make("capsule in", {0, 0, -2.6f}).AddComponent<CapsuleCollider>();
    cap.SetDirection(CapsuleDirection::Z);   // its end at -1.6
    Box("box out", {2.6f, 0, 0});           // its face at 2.1
    Sphere("sphere out", {0, 2.4f, 0}, 0.3f);
    // Its faces start at 1.5 on x and y, so it does overlap the box drawn around the query sphere;
    // only a test against the real shape rules it out.
    Box("diagonal out", {2.0f, 2.0f, 0});  // the corner at (1.5, 1.5) is 2.12 away
    Box("around", {0, 0, 0}, {10, 10, 10}).gameObject().SetLayer(9);
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, ~(1 << 9))),
                UnorderedElementsAre("box in", "sphere in", "capsule in"));
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, 1 << 9)), UnorderedElementsAre("around"))
        << "a sphere inside a collider overlaps it";
    // A negative radius finds nothing, although the box on layer 9 contains the centre.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(QueryTest, OverlapNamesEachColliderOfACompoundBodyOnceAndSkipsTriggersOnRequest) {
    Rigidbody& body = Ball("body", {0, 0, 0});
    Box("arm", {1, 0, 0}, glm::vec3(0.5f), &body.transform());
    Box("leg", {0, -1, 0}, glm::vec3(0.5f), &body.transform());
    Sphere("sensor", {0, 0, 0}, 2.0f).SetTrigger(true);
    // The arm's nearest face is at x 0.75, 0.25 from the centre. The leg's nearest point is (0.25,
    // -0.75), about 0.79 away and so beyond 0.6. The sensor has no parent among the bodies and
    // contains the whole query sphere.
    EXPECT_THAT(Names(Physics::OverlapSphere({0.5f, 0, 0}, 0.6f)), UnorderedElementsAre("body", "arm", "sensor"));
    EXPECT_THAT(Names(Physics::OverlapSphere({0.5f, 0, 0}, 0.6f, Physics::kAllLayers, QueryTriggers::Ignore)),
                UnorderedElementsAre("body", "arm"));
    RaycastHit hit;
    // Coming from x 5 the ray crosses the sensor's surface at x 2 first; with triggers ignored it
    // goes on to the arm's face at 1.25. The hit names the child's collider, while its attached
    // body is the parent's.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {-1, 0, 0}, hit, 10.0f, Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject().Name(), "arm");
    EXPECT_EQ(hit.collider->AttachedRigidbody(), &body);
}

TEST_F(QueryTest, ScaleAppliesToShapes) {
    GameObject& parent = Make("parent", {0, 0, 0});
    parent.transform().SetLocalScale({1, 1, 4});
    Box("box", {0, 0, 10}, glm::vec3(1.0f), &parent.transform());   // 4 deep around z 10
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The scale of 4 makes the unit box reach from z 8 to z 12.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // Halving the parent's scale moves the box to z 5 and makes it 2 deep.
    parent.transform().SetLocalScale({1, 1, 2});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "a scale change after creation reshapes the collider";
    // At scale 2 the box's local z of 2.5 puts its centre at 5, with 1 to either side: 4 to 6.
    Bounds b = hit.collider->WorldBounds();
    EXPECT_NEAR(b.min.z, 4.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 6.0f, 1e-4f);
}

TEST_F(QueryTest, MovedStaticColliderIsFoundAtItsNewPlace) {
    BoxCollider& box = Box("box", {0, 0, 5});
    box.transform().SetPosition({0, 0, 8});
    // Makes the move visible to queries within the same frame, without a step.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Also without asking: the next frame's first query catches up.
    box.transform().SetPosition({0, 0, 3});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// A short ray finds its candidates by the broadphase boxes alone: these hit only where a body's
// box has followed it.
bool ShortRayDownHits(const glm::vec3& above) {
    // Runs from 1.2 above the given point to 0.2 above it. A sphere of radius 0.5 centred there is
    // hit after 0.7.
    return Physics::Raycast(above + glm::vec3(0, 1.2f, 0), {0, -1, 0}, 1.0f);
}

TEST_F(QueryTest, ABodyPushedByAForceAloneIsFoundWhereTheStepTookIt) {
    // No contact, no joint: the force is all that moves it, and the step's own boxes were made
    // before the force was turned into speed.
    Rigidbody& ball = Ball("ball", {0, 0, 0});
    Step(3);
    ASSERT_TRUE(ShortRayDownHits({0, 0, 0}));
    ball.AddForce({10000.0f, 0.0f, 0.0f});
    Step();
    const glm::vec3 at = ball.transform().Position();
    // The ball must get well clear of its old place, or a box left behind there could still let
    // the next ray find it.
    ASSERT_GT(at.x, 2.0f) << "a lone body with a force on it is still moved by the solver";
    EXPECT_TRUE(ShortRayDownHits(at));
    EXPECT_FALSE(ShortRayDownHits({0, 0, 0}));
}

TEST_F(QueryTest, ACompoundBodyStandingStillIsFoundWhereAChildColliderMovedTo) {
    Rigidbody& body = Ball("body", {0, 0, 0});
    SphereCollider& child = Sphere("child", {1.0f, 0, 0}, 0.5f, &body.transform());
    Step(3);
    ASSERT_TRUE(ShortRayDownHits({1.0f, 0, 0}));
    child.transform().SetLocalPosition({4.0f, 0, 0});
    // No step runs before the next two rays, so the sync alone has to refit the body's box around
    // the moved child.
    Physics::SyncTransforms();
    EXPECT_TRUE(ShortRayDownHits({4.0f, 0, 0})) << "the body's box followed its child";
    EXPECT_FALSE(ShortRayDownHits({1.0f, 0, 0}));
    // A step must not bring the old box back, and the body's own ball must still be found beside
    // the far child.
    Step();
    EXPECT_TRUE(ShortRayDownHits({4.0f, 0, 0}));
    EXPECT_TRUE(ShortRayDownHits(body.transform().Position()));
}

// A ray of at most 2 m (a bullet's step) takes its candidates from the broadphase by its box, a
// longer one by the broadphase's ray walk: both must report the same nearest hit.
TEST_F(QueryTest, AShortRayReportsTheNearestHitALongRayFindsWithinItsLength) {
    // A fixed seed repeats the same scene and rays on each run of a build, so the ray number in a
    // failure can be traced again.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-6.0f, 6.0f), unit(-1.0f, 1.0f), length(0.05f, 2.0f);
    for (int i = 0; i < 12; ++i) {
        // The axis has a fixed y of 1 before it is normalized, so it can't be a zero vector.
        Box("box" + std::to_string(i), {place(rng), place(rng) * 0.3f, place(rng)}, {0.8f, 1.5f, 0.6f})
            .transform()
            .SetRotation(glm::angleAxis(place(rng), glm::normalize(glm::vec3(unit(rng), 1.0f, unit(rng)))));
        Sphere("sphere" + std::to_string(i), {place(rng), place(rng) * 0.3f, place(rng)}, 0.4f);
        Soldier("soldier" + std::to_string(i), {place(rng), 0.0f, place(rng)}, 1);
    }
    // The trigger and the box on layer 8 are there so that the masks and trigger choices below
    // change what some rays hit.
    Box("sensor", {0, 0, 0}, {3, 3, 3}).SetTrigger(true);
    Box("layered", {2, 0, 2}, {2, 2, 2}).gameObject().SetLayer(8);
    Step(3);
    const int masks[] = {Physics::kAllLayers, ~(1 << 8)};
    int hits = 0;
    for (int q = 0; q < 2000; ++q) {
        const glm::vec3 from(place(rng), place(rng) * 0.3f + 0.9f, place(rng));
        const glm::vec3 dir(unit(rng), unit(rng) * 0.3f, unit(rng));
        const float len = length(rng);
        // Two masks against a trigger choice that repeats every three rays: all four combinations
        // come up within six rays.
        const int mask = masks[q % 2];
        const QueryTriggers triggers = q % 3 ? QueryTriggers::Collide : QueryTriggers::Ignore;
        RaycastHit shortHit;
        const bool shortFound = Physics::Raycast(from, dir, shortHit, len, mask, triggers);
        // The reference answer is a 30 m ray, long enough to take the other path. Its hits come
        // nearest first, so comparing the first one with the short length settles whether the
        // short ray should have hit.
        std::vector<RaycastHit> all = Physics::RaycastAll(from, dir, 30.0f, mask, triggers);
        const bool longFound = !all.empty() && all[0].distance <= len;
        ASSERT_EQ(shortFound, longFound) << "ray " << q;
        if (!shortFound) continue;
        ++hits;
        EXPECT_EQ(shortHit.collider, all[0].collider) << "ray " << q;
        // Compared exactly, without a tolerance: the paths may differ in how they gather
        // candidates, not in the hit they compute.
        EXPECT_EQ(shortHit.distance, all[0].distance) << "ray " << q;
        EXPECT_EQ(shortHit.point, all[0].point) << "ray " << q;
        EXPECT_EQ(shortHit.normal, all[0].normal) << "ray " << q;
    }
    // Rays that miss on both paths compare no hit data, so this keeps the test from passing on
    // misses alone.
    EXPECT_GT(hits, 100) << "too few rays hit anything to compare";
}

TEST_F(QueryTest, ARayHitsWhatLiesAtItsVeryEndAndNothingBeyond) {
    struct Case {
        const char* what;
        float at;   // the box's centre on z; its face is 0.5 nearer
    };
    const Case cases[] = {
        {"a short ray (by box)", 1.7f},
        {"a long ray (by ray walk)", 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& box = Box("box", {0.3f, 0.2f, c.at}).gameObject();
        // The slanted direction makes the distances uneven: about 1.202 for the first case and
        // 6.511 for the second, either side of the 2 m limit between the paths.
        const glm::vec3 from(0.0f), dir(0.05f, 0.03f, 1.0f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, dir, hit, 100.0f));
        // Saved first, because the same hit is passed to the queries below.
        const float d = hit.distance;
        EXPECT_TRUE(Physics::Raycast(from, dir, hit, d)) << "the face at the ray's end";
        // One float step shorter than the distance must already miss, so the ray's end is
        // inclusive but has no slack.
        EXPECT_FALSE(Physics::Raycast(from, dir, hit, std::nextafter(d, 0.0f))) << "the face just beyond it";
        // Left in place, the first box would stand in front of the second at z 1.2 and stop its
        // ray early.
        Destroy(&box);
        Step();
    }
}

TEST_F(QueryTest, DisabledDeactivatedAndDestroyedCollidersLeaveTheWorldAndEnabledOnesReturn) {
    BoxCollider& box = Box("box", {0, 0, 5});
    // No step comes between the changes and these queries until the end, so each change has to
    // take effect at once.
    auto hits = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}); };
    ASSERT_TRUE(hits());
    box.SetEnabled(false);
    EXPECT_FALSE(hits());
    box.SetEnabled(true);
    EXPECT_TRUE(hits());
    box.gameObject().SetActive(false);
    EXPECT_FALSE(hits());
    box.gameObject().SetActive(true);
    EXPECT_TRUE(hits());
    Destroy(&box.gameObject());
    EXPECT_FALSE(hits()) << "gone at once, although its memory lives to the end of the frame";
    // The destroyed object is released as the frame ends; the query after that must not find it
    // either.
    Step();
    EXPECT_FALSE(hits());
}

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(Physics::LayerToName(0), "Default");
    EXPECT_EQ(Physics::NameToLayer("Ignore Raycast"), 2);
    Physics::SetLayerName(8, "Enemy");
    Physics::SetLayerName(9, "Ground");
    EXPECT_EQ(Physics::NameToLayer("Enemy"), 8);
    EXPECT_EQ(Physics::NameToLayer("Nothing"), -1);
    // Starts after the failed NameToLayer lookup above, so the message found in it comes from
    // GetMask. The unknown name adds no bit: the mask is 256 + 512 = 768.
    LogCapture log;
    EXPECT_EQ(Physics::GetMask({"Enemy", "Ground", "Nothing"}), (1 << 8) | (1 << 9));
    EXPECT_TRUE(log.Contains("Nothing"));
}

}  // namespace
