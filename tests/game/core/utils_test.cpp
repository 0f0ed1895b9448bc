// Geometry, vector, text, transform, layer and list helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/ColliderTriggerEventReceiver.h"
#include "game/core/GeometryUtils.h"
#include "game/core/ListUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TransformUtils.h"
#include "game/core/VectorUtils.h"

namespace game {
namespace {

// The ground offset is 3 by 4, which gives 5; the height difference of 7 plays no part.
TEST(Geometry, GroundDistanceIgnoresHeight) {
    EXPECT_FLOAT_EQ(Calculate2D::Distance2D({0, 5, 0}, {3, -2, 4}), 5.0f);
}

TEST(Geometry, BezierIsNotClamped) {
    const glm::vec3 p0(0, 0, 0), p1(1, 2, 0), p2(2, 0, 0);
    EXPECT_EQ(Bezier::Quad(p0, p1, p2, 0.5f), glm::vec3(1, 1, 0));
    // At t = 2 the weights are 1, -4 and 4, so the point is -4 * (1, 2) + 4 * (2, 0) = (4, -8). A
    // clamped t would have stopped at p2.
    EXPECT_EQ(Bezier::Quad(p0, p1, p2, 2.0f), glm::vec3(4, -8, 0));
}

// Flies the launch velocity under gravity and returns where it passes the target's distance.
glm::vec3 Land(const glm::vec3& start, const glm::vec3& end, float angle) {
    const glm::vec3 v = ProjectileUtils::GetVelocity(start, end, angle);
    const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    // The horizontal speed does not change in flight, so the ground distance divided by it is the
    // flight time. This needs a shot with some horizontal speed.
    const float t = Calculate2D::Distance2D(start, end) / horizontal;
    // Gravity's y is negative, so the last term is added and still pulls the point down.
    return start + v * t + glm::vec3(0, 0.5f * vk::Physics::Gravity().y * t * t, 0);
}

// The three shots go to a target at the same height, a lower one and a higher one.
TEST(Geometry, LaunchVelocityLandsOnTheTarget) {
    const struct {
        glm::vec3 start, end;
        float angle;
    } shots[] = {
        {{0, 0, 0}, {10, 0, 0}, 45},
        {{1, 2, 3}, {-7, 0.5f, 9}, 30},
        {{0, 0, 0}, {0, 4, 12}, 60},
    };
    for (const auto& s : shots) {
        const glm::vec3 landed = Land(s.start, s.end, s.angle);
        EXPECT_NEAR(glm::distance(landed, s.end), 0.0f, 1e-3f) << s.angle;
    }
    // On level ground the squared speed is gravity * distance / sin(2 * angle): 9.81 * 10 /
    // sin(90°) = 98.1.
    EXPECT_NEAR(ProjectileUtils::CalculateSpeedFromAngle({0, 0, 0}, {10, 0, 0}, 45), std::sqrt(98.1f), 1e-4f);
}

// For a shot without a solution the speed is 0, so callers do not receive a NaN or an infinity
// from the division. At 45 degrees and a distance of 10, the line of fire is only 10 high and
// cannot reach a target at 20.
TEST(Geometry, UnreachableOrDegenerateShotsHaveNoSpeed) {
    const struct {
        glm::vec3 end;
        float angle;
    } cases[] = {
        {{10, 20, 0}, 45},   // above the line of fire
        {{0, 5, 0}, 45},     // no horizontal distance
        {{0, 0, 0}, 45},     // no distance at all (0 / 0)
        {{10, 0, 0}, 90},    // straight up
        {{10, 0, 0}, -90},
    };
    for (const auto& c : cases) {
        const float s = ProjectileUtils::CalculateSpeedFromAngle({0, 0, 0}, c.end, c.angle);
        // This also catches a NaN, which is not equal to anything, not even to 0.
        EXPECT_EQ(s, 0.0f) << c.end.x << "," << c.end.y << " at " << c.angle;
    }
    EXPECT_EQ(ProjectileUtils::GetVelocity({0, 0, 0}, {0, 0, 0}, 45), glm::vec3(0));
}

TEST(Vectors, MagnitudeAndAngle) {
    glm::vec2 v(3, 4);
    // The vector has length 5, so it is halved to (1.5, 2) and keeps its direction.
    VectorUtils::ClampMag(v, 2.5f);
    EXPECT_NEAR(v.x, 1.5f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
    VectorUtils::ClampMag(v, 10.0f);   // shorter than the limit: unchanged
    EXPECT_NEAR(glm::length(v), 2.5f, 1e-5f);

    glm::vec2 zero(0, 0);
    // A zero vector has no direction to keep, so the new length is laid along the x axis, the
    // direction of angle 0.
    VectorUtils::SetMag(zero, 2.0f);
    EXPECT_EQ(zero, glm::vec2(2, 0));

    glm::vec2 w(0, 2);
    // Only the angle changes: the length of 2 is kept, and the vector turns from 90 to 180
    // degrees.
    VectorUtils::SetDeg(w, 180.0f);
    EXPECT_NEAR(w.x, -2.0f, 1e-5f);
    EXPECT_NEAR(w.y, 0.0f, 1e-5f);
    EXPECT_NEAR(VectorUtils::GetDeg({0, 1}), 90.0f, 1e-4f);

    // The two are inverses over the pair. PercentOf gives (15 - 10) / (20 - 10) = 0.5, and
    // PercentBy gives 10 + 0.25 * (20 - 10) = 12.5.
    EXPECT_FLOAT_EQ(VectorUtils::PercentOf({10, 20}, 15), 0.5f);
    EXPECT_FLOAT_EQ(VectorUtils::PercentBy({10, 20}, 0.25f), 12.5f);
}

TEST(Vectors, RandomPairsIncludeBothEnds) {
    std::set<int> ints;
    // With even chances, a given value is missed in 300 draws with probability (2/3)^300, so all
    // three turn up for practical purposes.
    for (int i = 0; i < 300; ++i) ints.insert(VectorUtils::Random(glm::ivec2(2, 4)));
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    for (int i = 0; i < 300; ++i) {
        const float f = VectorUtils::Random(glm::vec2(-1.0f, 1.0f));
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
}

// Minutes are not padded but seconds have two digits. Parse picks its unit before rounding, so
// 999,999 becomes 999.999 thousand and prints as 1000.0K, not 1.0M. Negative numbers are not
// shortened, and the largest 64-bit value is printed in full.
TEST(Text, Formats) {
    // Color writes red, green and blue as two hex digits each and leaves out alpha: 0.5 * 255 =
    // 127.5 rounds to 128, which is 80. Escaped makes control characters and backslashes visible
    // and leaves other UTF-8 text alone. The string with a zero byte is built with its length,
    // because otherwise it would end at that byte.
    const struct {
        std::string actual, expected;
    } cases[] = {
        {TextUtils::SecToTime(75), "1:15"},
        {TextUtils::SecToTime(5), "0:05"},
        {TextUtils::SecToTime(600), "10:00"},
        {TextUtils::SecToTime(0), "0:00"},
        {TextUtils::Comma(1234567), "1,234,567"},
        {TextUtils::Comma(1000), "1,000"},
        {TextUtils::Comma(999), "999"},
        {TextUtils::Comma(0), "0"},
        {TextUtils::Comma(-1234), "-1,234"},
        {TextUtils::Comma(-123456), "-123,456"},
        {TextUtils::Parse(999), "999"},
        {TextUtils::Parse(-5000), "-5000"},
        {TextUtils::Parse(1000), "1.0K"},
        {TextUtils::Parse(1500), "1.5K"},
        {TextUtils::Parse(1550), "1.6K"},        // halves away from zero at float precision
        {TextUtils::Parse(1540), "1.5K"},
        {TextUtils::Parse(999'999), "1000.0K"},
        {TextUtils::Parse(2'500'000), "2.5M"},
        {TextUtils::Parse(3'000'000'000), "3.0B"},
        {TextUtils::Parse(1'500'000'000'000), "1.5T"},
        {TextUtils::Parse(INT64_MAX), "9223372036854775807"},
        {TextUtils::Color("hot", {1, 0.5f, 0, 1}), "<color=#FF8000>hot</color>"},
        {TextUtils::Color("x", {0, 0, 1, 0}), "<color=#0000FF>x</color>"},
        {TextUtils::Escaped("Level01\r"), "Level01\\r"},
        {TextUtils::Escaped("a\tb\nc\\d"), "a\\tb\\nc\\\\d"},
        {TextUtils::Escaped(std::string("\x1b\x7f\0", 3)), "\\x1b\\x7f\\x00"},
        {TextUtils::Escaped("坚守 Level"), "坚守 Level"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// root
// ├─ A
// │  └─ Target (deep)      <- earlier in depth-first order
// ├─ Target (direct)
// └─ B (inactive)
//    └─ Tagged
class Hierarchy : public ::testing::Test {
protected:
    // A is created before the direct Target, which puts the deep one first in depth-first order. A
    // search that simply took the first match would therefore return the wrong object.
    void SetUp() override {
        engine.RegisterScene("Empty", [] {});
        engine.LoadSceneNow("Empty");
        root = &vk::GameObject::Create("root");
        a = &vk::GameObject::Create("A", &root->transform());
        deep = &vk::GameObject::Create("Target", &a->transform());
        direct = &vk::GameObject::Create("Target", &root->transform());
        b = &vk::GameObject::Create("B", &root->transform());
        tagged = &vk::GameObject::Create("Tagged", &b->transform());
        // Only B itself is switched off. Tagged keeps its own flag and is inactive through its
        // parent, which is the case the tag search has to handle.
        b->SetActive(false);
    }
    vk::Engine engine;
    // Filled in by SetUp for each test. The fixture never deletes them, as the objects belong to
    // the scene.
    vk::GameObject *root, *a, *deep, *direct, *b, *tagged;
};

TEST_F(Hierarchy, FindChildPrefersDirectChildren) {
    EXPECT_EQ(FindTransform::FindChild(root->transform(), "Target"), &direct->transform());
    // A name with a slash is followed as a path, which is the way to reach the deep Target in
    // spite of the direct one.
    EXPECT_EQ(FindTransform::FindChild(root->transform(), "A/Target"), &deep->transform());
    EXPECT_EQ(FindTransform::FindChild(root->transform(), "Tagged"), &tagged->transform());   // inactive too
    EXPECT_EQ(FindTransform::FindChild(root->transform(), "Nothing"), nullptr);
    // B is not below the starting object but beside its parent, so this search begins at the top
    // of the hierarchy.
    EXPECT_EQ(FindTransform::FindTarget(deep->transform(), "B"), &b->transform());
    EXPECT_EQ(&FindTransform::FindUpParent(tagged->transform()), &root->transform());
    // An object without a parent is its own topmost parent, so there is always an object to
    // return.
    EXPECT_EQ(&FindTransform::FindUpParent(root->transform()), &root->transform());
}

// The search covers the whole hierarchy around the given object and not just what lies below it:
// starting from deep, a leaf, it finds direct.
TEST_F(Hierarchy, FindChildWithTagSkipsItselfAndInactiveObjects) {
    deep->SetTag("Enemy");
    direct->SetTag("Enemy");
    tagged->SetTag("Enemy");
    EXPECT_EQ(FindTransform::FindChildWithTag(direct->transform(), "Enemy"), &deep->transform());
    EXPECT_EQ(FindTransform::FindChildWithTag(deep->transform(), "Enemy"), &direct->transform());
    EXPECT_EQ(FindTransform::FindChildWithTag(deep->transform(), "enemy"), nullptr);   // exact case
    direct->SetTag("Untagged");
    EXPECT_EQ(FindTransform::FindChildWithTag(deep->transform(), "Enemy"), nullptr);   // only in B
}

// All six objects are checked, so the starting object is included as well as both levels below it.
TEST_F(Hierarchy, LayersReachInactiveDescendants) {
    LayerUtils::SetLayerAllChildren(root->transform(), 9);
    for (vk::GameObject* o : {root, a, deep, direct, b, tagged}) EXPECT_EQ(o->Layer(), 9) << o->Name();
}

TEST_F(Hierarchy, ClearResetsTheLocalPose) {
    vk::Transform& t = deep->transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({10, 20, 30});
    t.SetLocalScale({2, 2, 2});
    TransformUtils::Clear(t);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0));
    // glm::quat takes w first, so this is the identity rotation.
    EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

// The mask is a signed int with one bit for each layer. 0b1010 holds layers 1 and 3 but not 2, and
// -1 has all 32 bits set.
TEST(Layers, MaskTests) {
    const struct {
        int mask, layer;
        bool expected;
    } cases[] = {
        {1 << 3, 3, true}, {1 << 3, 4, false}, {0b1010, 2, false}, {-1, 0, true},
        {-1, 31, true},    // the sign bit counts
        {-1, 32, false}, {-1, -1, false}, {1, 33, false},   // outside 0..31, no wrap-around
    };
    for (const auto& c : cases) {
        // Both helpers run over the same table, so a change to one that makes them disagree is
        // noticed.
        EXPECT_EQ(LayerUtils::Contains(c.mask, c.layer), c.expected) << c.mask << " " << c.layer;
        EXPECT_EQ(LayerMaskUtils::Includes(c.mask, c.layer), c.expected) << c.mask << " " << c.layer;
    }
}

// Random returns a pointer to an element of the list. Empty and null lists give null, so the
// caller has to check before dereferencing.
TEST(Lists, RandomAndShuffle) {
    std::vector<int> empty;
    EXPECT_EQ(ListUtils::Random(&empty), nullptr);
    // The cast gives the null pointer an element type, which a plain nullptr does not have.
    EXPECT_EQ(ListUtils::Random(static_cast<std::vector<int>*>(nullptr)), nullptr);
    std::vector<int> one = {7};
    ASSERT_NE(ListUtils::Random(&one), nullptr);
    EXPECT_EQ(*ListUtils::Random(&one), 7);

    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) list[size_t(i)] = i;
    std::vector<int> shuffled = list;
    ListUtils::Shuffle(shuffled);
    EXPECT_NE(shuffled, list);   // 1 in 50! to be in order
    std::sort(shuffled.begin(), shuffled.end());
    // Sorting the shuffled copy must give back 0 to 49, so no element was lost or doubled on the
    // way.
    EXPECT_EQ(shuffled, list);
}

// The search works on entries with an expTrans member and returns whether one was found together
// with its index. With t at positions 1 and 2 the answer is 1, and -1 stands for no match.
TEST(Lists, ContainTransformFindsTheFirstEntry) {
    struct Entry {
        const vk::Transform* expTrans;
    };
    vk::Engine engine;
    engine.RegisterScene("Empty", [] {});
    engine.LoadSceneNow("Empty");
    const vk::Transform* t = &vk::GameObject::Create("orb").transform();
    const vk::Transform* u = &vk::GameObject::Create("other").transform();
    EXPECT_EQ(ExtensionMethods::ContainTransform(std::vector<Entry>{}, t), std::make_pair(false, -1));
    const std::vector<Entry> list = {{u}, {t}, {t}};
    EXPECT_EQ(ExtensionMethods::ContainTransform(list, t), std::make_pair(true, 1));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Adds the physics system before the scene is loaded, for the tests that need gravity or
// colliders.
class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem<vk::PhysicsSystem>();
        engine.RegisterScene("Empty", [] {});
        engine.LoadSceneNow("Empty");
    }
    vk::Engine engine;
};

TEST_F(PhysicsScene, LaunchFollowsTheEnginesGravity) {
    // Land reads the gravity from the engine. The shot therefore arrives only if the launch helper
    // uses the same -20 and not a fixed value.
    vk::Physics::SetGravity({0, -20, 0});
    const glm::vec3 landed = Land({0, 0, 0}, {8, 1, 3}, 50);
    EXPECT_NEAR(glm::distance(landed, glm::vec3(8, 1, 3)), 0.0f, 1e-3f);
}

TEST_F(PhysicsScene, RandomPointStaysInTheWorldBoxAndSpansIt) {
    vk::GameObject& o = vk::GameObject::Create("Spawn Box");
    o.transform().SetPosition({10, 0, -5});
    o.transform().SetLocalScale({2, 1, 1});
    vk::BoxCollider& box = o.AddComponent<vk::BoxCollider>();
    // The size is local and is multiplied by the scale: 4 * 2 = 8 along x around a centre of 10
    // gives 6 to 14, and along z the length stays 6.
    box.SetSize({4, 2, 6});
    const vk::Bounds b = box.WorldBounds();
    // The start values lie far outside the box on the wrong sides, so the first point replaces
    // both.
    glm::vec3 low(1e9f), high(-1e9f);
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 p = ColliderUtils::RandomPoint(box);
        EXPECT_TRUE(b.Contains(p));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // 500 even draws come within 0.2 of each end almost surely. This fails for points that are
    // inside the box but gathered in a part of it, such as when the scale is ignored.
    EXPECT_NEAR(low.x, 6.0f, 0.2f);
    EXPECT_NEAR(high.x, 14.0f, 0.2f);
    EXPECT_NEAR(high.z - low.z, 6.0f, 0.2f);
}

// The handlers are called directly, so the result depends only on the mask and not on a physics
// step.
TEST_F(PhysicsScene, TriggerReceiverForwardsOnlyMaskedLayers) {
    vk::GameObject& area = vk::GameObject::Create("Area");
    auto& receiver = area.AddComponent<ColliderTriggerEventReceiver>();
    // Bit 8 alone is set, so an object on layer 8 passes and one on layer 3 does not.
    receiver.layerMask = 1 << 8;
    struct Counter {
        int enters = 0, exits = 0;
        void Enter(vk::Collider&) { ++enters; }
        void Exit(vk::Collider&) { ++exits; }
    } counter;
    receiver.onTriggerEnter += {&counter, &Counter::Enter};
    receiver.onTriggerExit += {&counter, &Counter::Exit};

    vk::GameObject& inMask = vk::GameObject::Create("Player");
    inMask.SetLayer(8);
    vk::GameObject& outOfMask = vk::GameObject::Create("Prop");
    outOfMask.SetLayer(3);
    vk::Collider& a = inMask.AddComponent<vk::SphereCollider>();
    vk::Collider& b = outOfMask.AddComponent<vk::SphereCollider>();
    receiver.OnTriggerEnter(a);
    receiver.OnTriggerEnter(b);
    receiver.OnTriggerExit(a);
    receiver.OnTriggerExit(b);
    // Each event was raised once for both objects. A count of 1 means that the one on layer 3 was
    // held back, on leaving as well as on entering.
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.exits, 1);
}

}  // namespace
}  // namespace game
