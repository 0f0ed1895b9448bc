/*
 * Checks the rotation helpers on their own and then the transform hierarchy built on them. The
 * helper tests are tables of inputs and expected results and need no engine; the hierarchy tests
 * first build an engine, then create objects in it and read poses back. Angles are in degrees,
 * forward is +z, right is +x and up is +y. Expected positions are small enough to work out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace vk;

namespace {

// Compares each component by plain difference, with no wrapping of angles: 359.99 against 0 fails,
// so a conversion has to settle on 0 for a full turn.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;
};
class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, RoundTripsIntoZeroTo360) {
    EulerCase c = GetParam();
    ExpectVec(QuatToEuler(EulerToQuat(c.in)), c.out);
}

// Negative angles and those past a full turn come back in range: -90 as 270, 400 as 40. The x
// inputs stay between -90 and 90, because x is the middle turn and a steeper one can come back as
// a different triple for the same rotation.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerTest,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{-30, 0, 0}, {330, 0, 0}},
                      EulerCase{{45, 400, 0}, {45, 40, 0}}, EulerCase{{0, 0, -15}, {0, 0, 345}},
                      EulerCase{{80, 120, 250}, {80, 120, 250}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The vectors are picked so that a wrong order shows. With y before x, the first case would end at
// right (1, 0, 0) instead of down; with y before z, the second would end at (0, 0, -1) instead of
// up.
TEST(EulerOrderTest, TurnsAboutZThenXThenY) {
    // (90, 90, 0): x first takes forward to down, y then leaves it down.
    ExpectVec(EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // (0, 90, 90): z spins the right axis to up, then y turns forward to right.
    ExpectVec(EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Single turns fix the signs: positive y takes forward to the right, positive x tips it down.
    ExpectVec(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

struct LookCase {
    // Need not be of unit length; the test normalises it before comparing.
    glm::vec3 forward;
    glm::vec3 euler;
};
class LookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookTest, LookRotationPointsForwardAndKeepsUp) {
    LookCase c = GetParam();
    glm::quat q = LookRotation(c.forward);
    ExpectVec(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
    // Wider tolerance, in degrees, because the table holds rounded angles.
    ExpectVec(QuatToEuler(q), c.euler, 0.05f);
}

// The last case looks down by atan(1/5), about 11.31 degrees, and looking down is a positive x
// angle. Zero z angles throughout show that no roll creeps in.
INSTANTIATE_TEST_SUITE_P(Table, LookTest,
                         ::testing::Values(LookCase{{0, 0, 1}, {0, 0, 0}}, LookCase{{1, 0, 0}, {0, 90, 0}},
                                           LookCase{{-1, 0, 0}, {0, 270, 0}}, LookCase{{0, 0, -1}, {0, 180, 0}},
                                           LookCase{{0, -1, 5}, {11.31f, 0, 0}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TransformTest, WorldAndLocalPoseThroughParents) {
    Engine engine;
    GameObject& p = GameObject::Create("P");
    GameObject& c = GameObject::Create("C", &p.transform());
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    c.transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and
    // moves by 10 to (12, 0, 0).
    ExpectVec(c.transform().Position(), {12, 0, 0});
    ExpectVec(c.transform().Forward(), {1, 0, 0});
    c.transform().SetPosition({10, 4, 0});
    // The same path backwards: (10, 4, 0) less the parent's position is (0, 4, 0), the turn about
    // y leaves it, and halving gives (0, 2, 0).
    ExpectVec(c.transform().LocalPosition(), {0, 2, 0});
    ExpectVec(p.transform().InverseTransformPoint(p.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

// With true the world position stays at 1 and the local one becomes 1 - 5 = -4. With false the
// local 1 is kept and the world position becomes 5 + 1 = 6.
TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Engine engine;
    GameObject& p = GameObject::Create("P");
    p.transform().SetPosition({5, 0, 0});
    GameObject& a = GameObject::Create("A");
    a.transform().SetPosition({1, 0, 0});
    a.transform().SetParent(&p.transform(), true);
    ExpectVec(a.transform().Position(), {1, 0, 0});
    ExpectVec(a.transform().LocalPosition(), {-4, 0, 0});
    GameObject& b = GameObject::Create("B");
    b.transform().SetPosition({1, 0, 0});
    b.transform().SetParent(&p.transform(), false);
    ExpectVec(b.transform().Position(), {6, 0, 0});
    // Without the flag the world pose is kept; keeping the local one would put b back at 1.
    b.transform().SetParent(nullptr);
    ExpectVec(b.transform().Position(), {6, 0, 0});
    EXPECT_EQ(p.transform().ChildCount(), 1);
}

// A and its Muzzle are created before the direct Muzzle, so a plain depth-first search would
// return the wrong one.
TEST(TransformTest, FindLooksAtDirectChildrenFirstThenDeeperAndFollowsPaths) {
    Engine engine;
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A", &root.transform());
    GameObject& deepMuzzle = GameObject::Create("Muzzle", &a.transform());
    GameObject& directMuzzle = GameObject::Create("Muzzle", &root.transform());
    GameObject& b = GameObject::Create("B", &a.transform());
    EXPECT_EQ(root.transform().Find("Muzzle"), &directMuzzle.transform());
    EXPECT_EQ(root.transform().Find("A/Muzzle"), &deepMuzzle.transform());
    EXPECT_EQ(root.transform().Find("B"), &b.transform());
    EXPECT_EQ(root.transform().Find("A/Nope"), nullptr);
}

TEST(TransformTest, RotateAroundAndLookAt) {
    Engine engine;
    GameObject& o = GameObject::Create("O");
    o.transform().SetPosition({1, 0, 0});
    o.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A positive turn about y takes right to back, the same sense as in the Euler tests.
    ExpectVec(o.transform().Position(), {0, 0, -1});
    o.transform().LookAt(glm::vec3(0, 0, 5));
    ExpectVec(o.transform().Forward(), {0, 0, 1});
    o.transform().Rotate({0, 90, 0});
    ExpectVec(o.transform().Forward(), {1, 0, 0});
}

// A child's version changes when only its parent moves, and reading it twice changes nothing. Only
// equality is tested, so the numbers need not grow by any set amount.
TEST(TransformTest, WorldVersionChangesWithAncestorsAndReparenting) {
    Engine engine;
    GameObject& p = GameObject::Create("P");
    GameObject& c = GameObject::Create("C", &p.transform());
    auto v0 = c.transform().WorldVersion();
    p.transform().SetPosition({1, 0, 0});
    auto v1 = c.transform().WorldVersion();
    EXPECT_NE(v0, v1);
    EXPECT_EQ(v1, c.transform().WorldVersion());
    c.transform().SetParent(nullptr);
    EXPECT_NE(v1, c.transform().WorldVersion());
}

// Accepting this would close a loop in the hierarchy, so the call is logged and the parent stays
// null.
TEST(TransformTest, ParentingUnderOwnChildIsRefused) {
    Engine engine;
    GameObject& p = GameObject::Create("P");
    GameObject& c = GameObject::Create("C", &p.transform());
    LogCapture capture;
    p.transform().SetParent(&c.transform());
    EXPECT_EQ(p.transform().Parent(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot become a child"));
}

}  // namespace
