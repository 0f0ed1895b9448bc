/*
 * Checks transforms in two ways. The first half compares rotations, look directions, parenting,
 * lookup and version counters with poses worked out by hand, within a small tolerance. The second
 * half changes a six-object tree whose world values have already been read, then compares what
 * each transform reports with the Fresh functions, which rebuild the same value from the local
 * poses up the parent chain. That comparison is exact, and the world version must differ for just
 * the transforms a case lists. Tests that create objects first make an Engine of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace vk;

namespace {

// Compares component by component without stopping at the first mismatch, so one run shows which
// axes are off. Angles are compared as plain numbers: 359.9999 and 0 count as far apart here,
// although they mean the same turn.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Angles in degrees: what goes in, and the form in which the same rotation has to come back.
struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;
};
class EulerTest : public ::testing::TestWithParam<EulerCase> {};

// Going through a quaternion loses whole turns and signs, so the result is one fixed form: 400
// comes back as 400 - 360 = 40, and -30 as 330. The rows keep x between -90 and 90, because beyond
// that (x, y, z) and (180 - x, y + 180, z + 180) are the same rotation and the input triple need
// not be the one returned.
TEST_P(EulerTest, RoundTripsIntoZeroTo360) {
    EulerCase c = GetParam();
    ExpectVec(QuatToEuler(EulerToQuat(c.in)), c.out);
}

// The test names are built from the row index, so a row put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerTest,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{-30, 0, 0}, {330, 0, 0}},
                      EulerCase{{45, 400, 0}, {45, 40, 0}}, EulerCase{{0, 0, -15}, {0, 0, 345}},
                      EulerCase{{80, 120, 250}, {80, 120, 250}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Each of the first two checks turns about two axes, so a swapped order shows. With y before x,
// the first would take forward to (1, 0, 0), which the x turn leaves alone; with y before z, the
// second would end at (0, 0, -1).
TEST(EulerOrderTest, TurnsAboutZThenXThenY) {
    // (90, 90, 0): x first takes forward to down, y then leaves it down.
    ExpectVec(EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // (0, 90, 90): z spins the right axis to up, then y turns forward to right.
    ExpectVec(EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Single turns pin down the signs: a positive y angle turns forward towards +x, and a positive
    // x angle tips it down.
    ExpectVec(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

// The forward vector may have any length except zero, since the test normalizes it for the
// comparison.
struct LookCase {
    glm::vec3 forward;
    glm::vec3 euler;
};
class LookTest : public ::testing::TestWithParam<LookCase> {};

// Forward alone leaves the roll open. The zero z angle in each row is what checks that up is kept.
TEST_P(LookTest, LookRotationPointsForwardAndKeepsUp) {
    LookCase c = GetParam();
    glm::quat q = LookRotation(c.forward);
    ExpectVec(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
    // The wider tolerance, in degrees, covers the rows just beside straight back: a sideways part
    // of 1e-4 against 1 turns the yaw about 0.006 degrees away from 180, to one side or the other.
    ExpectVec(QuatToEuler(q), c.euler, 0.05f);
}

// (0, -1, 5) looks down by atan(1/5) = 11.31 degrees, which is a positive x angle. The rows with
// tiny components sit on either side of a half turn or close to an axis, where a small error could
// flip the result to a quite different angle.
INSTANTIATE_TEST_SUITE_P(Table, LookTest,
                         ::testing::Values(LookCase{{0, 0, 1}, {0, 0, 0}}, LookCase{{1, 0, 0}, {0, 90, 0}},
                                           LookCase{{-1, 0, 0}, {0, 270, 0}}, LookCase{{0, 0, -1}, {0, 180, 0}},
                                           LookCase{{0, -1, 5}, {11.31f, 0, 0}}, LookCase{{2, 0, 2}, {0, 45, 0}},
                                           LookCase{{-3, 0, -3}, {0, 225, 0}}, LookCase{{1e-4f, 0, -1}, {0, 180, 0}},
                                           LookCase{{-1e-4f, 0, -1}, {0, 180, 0}}, LookCase{{-5, 0, 1e-5f}, {0, 270, 0}},
                                           LookCase{{0.3f, 0, 1e3f}, {0, 0.0172f, 0}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The child's local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0)
// and moved by the parent to (12, 0, 0). Writing a world position runs this backwards: (10, 4, 0)
// less (10, 0, 0) is (0, 4, 0), the turn about y leaves it, and halving gives (0, 2, 0).
TEST(TransformTest, WorldAndLocalPoseThroughParents) {
    Engine engine;
    GameObject& p = GameObject::Create("P");
    GameObject& c = GameObject::Create("C", &p.transform());
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    c.transform().SetLocalPosition({0, 0, 1});
    ExpectVec(c.transform().Position(), {12, 0, 0});
    ExpectVec(c.transform().Forward(), {1, 0, 0});
    c.transform().SetPosition({10, 4, 0});
    ExpectVec(c.transform().LocalPosition(), {0, 2, 0});
    ExpectVec(p.transform().InverseTransformPoint(p.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

// With true the world position stays and the local one becomes 1 - 5 = -4; with false the local 1
// stays and the world position becomes 5 + 1 = 6. Leaving out the flag keeps the world pose, so b
// stays at 6 when it is detached, and only a is left as a child.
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
    b.transform().SetParent(nullptr);
    ExpectVec(b.transform().Position(), {6, 0, 0});
    EXPECT_EQ(p.transform().ChildCount(), 1);
}

// The deeper Muzzle is created first, and under the first child, so a depth-first search would
// return it. Finding the direct one shows that the nearer level wins whatever the creation order.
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

// A quarter turn about y takes +x to -z, hence (0, 0, -1). From there the target at z = 5 lies
// straight along +z, and a further 90 degrees of yaw brings forward to +x.
TEST(TransformTest, RotateAroundAndLookAt) {
    Engine engine;
    GameObject& o = GameObject::Create("O");
    o.transform().SetPosition({1, 0, 0});
    o.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectVec(o.transform().Position(), {0, 0, -1});
    o.transform().LookAt(glm::vec3(0, 0, 5));
    ExpectVec(o.transform().Forward(), {0, 0, 1});
    o.transform().Rotate({0, 90, 0});
    ExpectVec(o.transform().Forward(), {1, 0, 0});
}

// The child itself is never written before the first comparison; its version changes because its
// parent moved. Reading must not change the version, or a caller that compares versions would see
// movement where there was none. Detaching counts as a change even though the world pose is kept.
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

// This counter tells an ancestor that something below it was written. Its own writes stay out of
// it, a write two levels down reaches it, and so does the departure of a child. Once the leaf has
// left, its writes must no longer count.
TEST(TransformTest, DescendantsVersionGrowsWithWritesBelowAndWithALeaver) {
    Engine engine;
    GameObject& root = GameObject::Create("Root");
    GameObject& mid = GameObject::Create("Mid", &root.transform());
    GameObject& leaf = GameObject::Create("Leaf", &mid.transform());
    auto v = root.transform().DescendantsVersion();
    root.transform().SetLocalPosition({1, 0, 0});   // its own write
    EXPECT_EQ(root.transform().DescendantsVersion(), v);
    leaf.transform().SetLocalEulerAngles({0, 30, 0});
    EXPECT_NE(root.transform().DescendantsVersion(), v);
    EXPECT_EQ(mid.transform().DescendantsVersion(), root.transform().DescendantsVersion());
    v = root.transform().DescendantsVersion();
    leaf.transform().SetLocalEulerAngles({0, 30, 0});   // changes nothing
    EXPECT_EQ(root.transform().DescendantsVersion(), v);
    leaf.transform().SetParent(nullptr);
    EXPECT_NE(root.transform().DescendantsVersion(), v);
    v = root.transform().DescendantsVersion();
    leaf.transform().SetLocalPosition({0, 5, 0});   // no longer below
    EXPECT_EQ(root.transform().DescendantsVersion(), v);
}

// Accepting this would close a loop in the parent chain, and a walk up to the root, such as the
// Fresh functions make, would never end. The call leaves the parent as it was and logs a message;
// the capture has to exist before the call to see it.
TEST(TransformTest, ParentingUnderOwnChildIsRefused) {
    Engine engine;
    GameObject& p = GameObject::Create("P");
    GameObject& c = GameObject::Create("C", &p.transform());
    LogCapture capture;
    p.transform().SetParent(&c.transform());
    EXPECT_EQ(p.transform().Parent(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot become a child"));
}

// --- kept world values ------------------------------------------------------------------------

// The world values worked out afresh from the local poses, up the parent chain.
glm::vec3 FreshPoint(const Transform& t, const glm::vec3& p) {
    // Scale, then turn, then move, and the result is handed to the parent as a point in its space.
    // The results are compared with exact equality, so regrouping these operations can fail the
    // test by a rounding step alone.
    glm::vec3 local = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * p);
    return t.Parent() ? FreshPoint(*t.Parent(), local) : local;
}
glm::vec3 FreshPosition(const Transform& t) {
    // The position is a point in the parent's space, so the transform's own turn and scale play no
    // part. For A in the tree below, (0, 0, 2) turned 30 degrees about y is (1, 0, 1.732), and
    // with the root's (1, 2, 3) that makes (2, 2, 4.732).
    return t.Parent() ? FreshPoint(*t.Parent(), t.LocalPosition()) : t.LocalPosition();
}
glm::quat FreshRotation(const Transform& t) {
    // Normalized at each level below the root; a root returns its local rotation untouched.
    return t.Parent() ? glm::normalize(FreshRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
glm::vec3 FreshScale(const Transform& t) {
    // A plain product per axis that ignores the rotations between levels. For C it is (2, 2, 2)
    // times (1, 0.5, 1), which gives (2, 1, 2).
    return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
glm::mat4 FreshMatrix(const Transform& t) {
    // Rightmost applies first, so this is the same scale, turn, move order as in FreshPoint.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                      glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? FreshMatrix(*t.Parent()) * local : local;
}

// Root -> A -> B -> C, with D beside A and E under D; every world value read once, so that all are
// kept when the change comes.
struct Tree {
    // Declared before the pointers, so the engine exists when the constructor creates objects and
    // outlives the list that points at them.
    Engine engine;
    std::vector<GameObject*> all;
    Transform& operator[](const char* name) {
        for (GameObject* o : all)
            if (o->Name() == name) return o->transform();
        // An unknown name stops the test with that name instead of changing the wrong object.
        throw std::runtime_error(name);
    }
    Tree() {
        // A parent is looked up among the objects made so far, so it has to be made before its
        // children.
        auto make = [&](const char* name, const char* parent, glm::vec3 p, glm::vec3 euler, glm::vec3 s) {
            GameObject& o = GameObject::Create(name, parent ? &(*this)[parent] : nullptr);
            o.transform().SetLocalPosition(p);
            o.transform().SetLocalEulerAngles(euler);
            o.transform().SetLocalScale(s);
            all.push_back(&o);
        };
        make("Root", nullptr, {1, 2, 3}, {0, 30, 0}, {1, 1, 1});
        make("A", "Root", {0, 0, 2}, {10, 0, 0}, {2, 2, 2});
        make("B", "A", {1, 0, 0}, {0, 0, 45}, {1, 0.5f, 1});
        make("C", "B", {0, 1, 0}, {5, 5, 5}, {1, 1, 1});
        make("D", "Root", {-3, 0, 0}, {0, -60, 0}, {1, 1, 1});
        make("E", "D", {0, 0, 4}, {0, 90, 0}, {3, 3, 3});
        ReadAll();
    }
    // The results are dropped on purpose: the reads are there to have the world values worked out
    // before a case changes anything.
    void ReadAll() {
        for (GameObject* o : all) {
            o->transform().Position();
            o->transform().LocalToWorldMatrix();
        }
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(Tree&)> change;
    // Checked through the world version, so B and C are listed even where B changes parent and
    // keeps its world pose. An empty list demands that no version changes.
    std::vector<const char*> moved;   // the transforms whose world pose changes
};

// Found by GoogleTest through the argument's namespace, so a failure prints the case name rather
// than the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class KeptWorldValues : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(KeptWorldValues, EveryTransformReadsAtOnceWhatItsChainGivesAfresh) {
    Tree tree;
    std::vector<unsigned long long> before;
    // Taken before the change, since the versions are only compared with their earlier values and
    // no particular number is expected.
    for (GameObject* o : tree.all) before.push_back(o->transform().WorldVersion());
    GetParam().change(tree);
    for (size_t i = 0; i < tree.all.size(); ++i) {
        const Transform& t = tree.all[i]->transform();
        SCOPED_TRACE(tree.all[i]->Name());
        EXPECT_EQ(t.Position(), FreshPosition(t));
        EXPECT_EQ(t.Rotation(), FreshRotation(t));
        EXPECT_EQ(t.LossyScale(), FreshScale(t));
        EXPECT_EQ(t.LocalToWorldMatrix(), FreshMatrix(t));
        EXPECT_EQ(t.TransformPoint({1, 2, 3}), FreshPoint(t, {1, 2, 3}));
        const auto& moved = GetParam().moved;
        const bool expectMoved =
            std::find_if(moved.begin(), moved.end(), [&](const char* n) { return tree.all[i]->Name() == n; }) !=
            moved.end();
        EXPECT_EQ(t.WorldVersion() != before[i], expectMoved);
    }
}

// The case names become test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptWorldValues,
    ::testing::Values(
        ChangeCase{"RootMoved", [](Tree& t) { t["Root"].SetPosition({5, -1, 2}); }, {"Root", "A", "B", "C", "D", "E"}},
        ChangeCase{"MiddleRotated", [](Tree& t) { t["A"].Rotate({0, 1, 0}, 25.0f); }, {"A", "B", "C"}},
        ChangeCase{"MiddleScaledUnevenly", [](Tree& t) { t["B"].SetLocalScale({0.5f, 3, 1}); }, {"B", "C"}},
        ChangeCase{"LeafMoved", [](Tree& t) { t["C"].SetLocalPosition({0, 0, 9}); }, {"C"}},
        ChangeCase{"ReparentedKeepingWorldPose", [](Tree& t) { t["B"].SetParent(&t["E"]); }, {"B", "C"}},
        ChangeCase{"ReparentedKeepingLocalPose", [](Tree& t) { t["B"].SetParent(&t["E"], false); }, {"B", "C"}},
        ChangeCase{"MadeARoot", [](Tree& t) { t["A"].SetParent(nullptr, false); }, {"A", "B", "C"}},
        ChangeCase{"TwoWritesUpAndDownTheChain",
                   [](Tree& t) {
                       // A world position written first; the writes further up then carry C along
                       // with its new local position.
                       t["C"].SetPosition({1, 1, 1});
                       t["Root"].SetEulerAngles({0, 0, 90});
                       t["A"].SetLocalScale({1, 1, 4});
                   },
                   {"Root", "A", "B", "C", "D", "E"}},
        ChangeCase{"ParentWrittenAfterAChildWasReadAgain",
                   [](Tree& t) {
                       t["A"].SetLocalPosition({0, 3, 0});
                       t["C"].Position();   // A, B, C kept again
                       t["A"].RotateAround({0, 0, 0}, {1, 0, 0}, 40.0f);
                   },
                   {"A", "B", "C"}},
        ChangeCase{"LeafRotatedThenItsParentMoved",
                   [](Tree& t) {
                       // C's rotation is out of date here while its position is not. Moving B must
                       // still reach that position.
                       t["C"].SetLocalRotation(EulerToQuat({0, 70, 0}));   // C keeps its own position
                       t["B"].SetLocalPosition({2, 0, 1});
                   },
                   {"B", "C"}},
        ChangeCase{"TheRootOrVersionsReadBetweenWrites",
                   [](Tree& t) {
                       t["A"].Rotate({0, 1, 0}, 40.0f);
                       t["C"].WorldVersion();
                       t["Root"].SetLocalRotation(EulerToQuat({15, 0, 0}));
                       t["Root"].Rotation();   // a root reads its local pose as it stands
                       t["Root"].WorldVersion();
                       t["B"].SetLocalScale({1, 1, 3});
                       t["B"].WorldVersion();
                   },
                   {"Root", "A", "B", "C", "D", "E"}},
        ChangeCase{"WritesOfEachKindWithReadsBetween",
                   [](Tree& t) {
                       // Between the writes one kind of value is read at a time, at different
                       // depths, so that some values are up to date and others not when the next
                       // write comes.
                       t["A"].SetLocalRotation(EulerToQuat({0, 40, 0}));
                       t["C"].Rotation();
                       t["A"].SetLocalPosition({0, 1, 2});
                       t["B"].LossyScale();
                       t["A"].SetLocalScale({1, 2, 1});
                       t["C"].Position();
                       t["B"].SetLocalRotation(EulerToQuat({20, 0, 0}));
                       t["A"].WorldVersion();
                   },
                   {"A", "B", "C"}},
        ChangeCase{"WrittenWithItsOwnValues",
                   [](Tree& t) {
                       // Writing back what was just read must leave the versions alone, both for
                       // the transform written and for those below it.
                       for (const char* name : {"A", "C"}) {
                           Transform& x = t[name];
                           x.SetLocalPosition(x.LocalPosition());
                           x.SetLocalRotation(x.LocalRotation());
                           x.SetLocalScale(x.LocalScale());
                       }
                   },
                   {}},
        ChangeCase{"SwitchedOffAndOn",
                   [](Tree& t) {
                       t["A"].gameObject().SetActive(false);
                       t["A"].gameObject().SetActive(true);
                   },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The barrel's world position is read while its root has not been placed yet. Placing the root
// under the base must replace that early value, for both forms of Instantiate.
TEST(KeptWorldValuesTest, TemplatePartsPlacedUnderAParentReadTheirFinalPose) {
    Engine engine;
    engine.RegisterTemplate("Turret", [](GameObject& root) {
        GameObject& barrel = GameObject::Create("Barrel", &root.transform());
        barrel.transform().SetLocalPosition({0, 0, 2});
        barrel.transform().Position();   // read while the template is built, at the origin
    });
    GameObject& base = GameObject::Create("Base");
    base.transform().SetPosition({10, 0, 0});
    base.transform().SetEulerAngles({0, 90, 0});
    // Both turrets are made before the loop body runs, so the first is checked with the second
    // already under the same base.
    for (GameObject* turret : {engine.Instantiate("Turret", {0, 1, 0}, glm::quat(1, 0, 0, 0), &base.transform()),
                               engine.Instantiate("Turret", &base.transform(), true)}) {
        ASSERT_NE(turret, nullptr);
        const Transform& barrel = *turret->transform().Find("Barrel");
        EXPECT_EQ(barrel.Position(), FreshPosition(barrel));
        EXPECT_EQ(barrel.Rotation(), FreshRotation(barrel));
    }
}

}  // namespace
