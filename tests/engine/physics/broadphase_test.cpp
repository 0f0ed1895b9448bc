// The members of a separation group are kept out of each other's way in the broadphase; everything
// else must still find them there, whichever side moves, and their pairs must follow them as they
// come, go, change group and jump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace vk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr int kGroup = 1;
constexpr float kRadius = kSoldierRadius;
constexpr float kWalk = 0.06f;   // 3 m/s at the 0.02 s step, as soldiers walk

// Members are the fixture's soldiers, put in kGroup unless a test names another group. Their
// origin is at the feet, so shapes meant to meet them are raised to about the height of the
// capsule.
class GroupBroadphaseTest : public PhysicsTest {
protected:
    Rigidbody& Member(const std::string& name, const glm::vec3& at, int group = kGroup) {
        return Soldier(name, at, group);
    }
    // Walks t along x by transform writes, a step at a time, until done() or the steps run out.
    template <class Done>
    void Walk(Transform& t, float dx, int steps, Done done) {
        // The condition is asked before each move, so a walk whose goal is already met moves
        // nothing and runs no step.
        for (int i = 0; i < steps && !done(); ++i) {
            t.SetPosition(t.Position() + glm::vec3(dx, 0.0f, 0.0f));
            Step();
        }
    }
    // Keeps the order of the query, so a caller may check it or ignore it through its choice of
    // matcher.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().Name());
        return out;
    }
};

TEST_F(GroupBroadphaseTest, AMemberMeetsWhatIsOutsideItsGroupWhicheverOfThemMoves) {
    enum class Other { Wall, KinematicHull, DynamicBall, Trigger, TriggerOnKinematic, OtherGroup, MembersTrigger };
    struct Case {
        const char* what;
        Other other;
        const char* expected;
    };
    const Case cases[] = {
        {"a static wall", Other::Wall, "enter other"},
        {"a kinematic hull", Other::KinematicHull, "enter other"},
        {"a free body", Other::DynamicBall, "enter other"},
        {"a static trigger", Other::Trigger, "trigger enter other"},
        {"a trigger on a kinematic body", Other::TriggerOnKinematic, "trigger enter other"},
        {"a member of another group", Other::OtherGroup, "enter other"},
        {"the trigger of a member of its own group", Other::MembersTrigger, "trigger enter other"},
    };
    for (const Case& c : cases) {
        for (bool memberMoves : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (memberMoves ? ", the member walking" : ", the other moving"));
            Rigidbody& member = Member("member", {0.0f, 0.0f, 0.0f});
            // The log sits on the member in both directions of movement, so the expected line
            // names the other object whichever of them walks.
            auto& log = member.gameObject().AddComponent<ContactLog>();
            // Three units leave a gap at the start. To the wall it is 3 - 0.5 - 0.35 = 2.15, about
            // 36 steps of 0.06; the 60 steps allowed cover 3.6, enough for the widest gap, 2.3 to
            // another member.
            const glm::vec3 at{3.0f, 0.0f, 0.0f};
            GameObject* other = nullptr;
            switch (c.other) {
                case Other::Wall:
                case Other::Trigger: {
                    BoxCollider& wall = Box("other", at + glm::vec3(0.0f, 1.5f, 0.0f), {1.0f, 3.0f, 1.0f});
                    wall.SetTrigger(c.other == Other::Trigger);
                    other = &wall.gameObject();
                    break;
                }
                case Other::KinematicHull:
                case Other::TriggerOnKinematic: {
                    BoxCollider& hull = Box("other", at + glm::vec3(0.0f, 1.5f, 0.0f), {1.0f, 3.0f, 1.0f});
                    hull.SetTrigger(c.other == Other::TriggerOnKinematic);
                    hull.gameObject().AddComponent<Rigidbody>().SetKinematic(true);
                    other = &hull.gameObject();
                    break;
                }
                case Other::DynamicBall: other = &Ball("other", at + glm::vec3(0.0f, 0.9f, 0.0f)).gameObject(); break;
                case Other::OtherGroup: other = &Member("other", at, kGroup + 1).gameObject(); break;
                case Other::MembersTrigger: {
                    Rigidbody& holder = Member("holder", at);
                    // The trigger reaches 1.0 around the holder, so it meets the member at a
                    // distance of 1.35, long before the two capsules would at 0.7. Those are of
                    // one group and make no pair; the callback must come from the trigger alone.
                    Sphere("other", at + glm::vec3(0.0f, 0.9f, 0.0f), 1.0f, &holder.transform()).SetTrigger(true);
                    // The holder is what moves and what is destroyed; the trigger is its child and
                    // goes along.
                    other = &holder.gameObject();
                    break;
                }
            }
            Step();
            // Without this, a contact present from the start would end the walk at once and the
            // case would prove nothing about movement.
            ASSERT_TRUE(log.lines.empty()) << "nothing touches at the start";
            Transform& mover = memberMoves ? member.transform() : other->transform();
            Walk(mover, memberMoves ? kWalk : -kWalk, 60, [&] { return !log.lines.empty(); });
            ASSERT_FALSE(log.lines.empty());
            // The walk stops after the step that wrote the first line, and only that line is
            // compared.
            EXPECT_EQ(log.lines.front(), c.expected);
            Destroy(&member.gameObject());
            Destroy(other);
            Step();
        }
    }
}

TEST_F(GroupBroadphaseTest, RaysAndOverlapsFindMembersWhereTheyAreNow) {
    Rigidbody& a = Member("a", {0.0f, 0.0f, 5.0f});
    Member("b", {0.0f, 0.0f, 8.0f});
    Member("c", {0.0f, 0.0f, 11.0f});
    Box("wall", {0.0f, 1.0f, 14.0f});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "a");
    EXPECT_NEAR(hit.distance, 5.0f - kRadius, 1e-3f);
    // The ray runs from z = 6.5 to 8.0 and b's near side is at 7.65, so it must be found although
    // the ray ends inside it.
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 6.5f}, {0.0f, 0.0f, 1.0f}, hit, 1.5f)) << "a short ray";
    EXPECT_EQ(hit.collider->gameObject().Name(), "b");
    std::vector<std::string> all;
    for (const RaycastHit& h : Physics::RaycastAll({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f})) all.push_back(h.collider->gameObject().Name());
    EXPECT_THAT(all, ElementsAre("a", "b", "c", "wall"));
    // The sphere spans z = 7.5..11.5: b and c lie within it, a ends at 5.35 and the wall begins at
    // 13.5.
    EXPECT_THAT(Names(Physics::OverlapSphere({0.0f, 1.0f, 9.5f}, 2.0f)), UnorderedElementsAre("b", "c"));

    // Walked off to the side: found there, and no longer on the line.
    Walk(a.transform(), kWalk, 50, [] { return false; });
    // The place is read back instead of assumed, and the check below makes sure it is well clear
    // of the first ray's line.
    const float x = a.transform().Position().x;
    ASSERT_GT(x, 2.5f);
    EXPECT_THAT(Names(Physics::OverlapSphere({x, 1.0f, 5.0f}, 0.5f)), ElementsAre("a"));
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "b");
}

TEST_F(GroupBroadphaseTest, AMemberThatJumpsLeavesOrChangesGroupKeepsItsPairsTrue) {
    Rigidbody& member = Member("member", {0.0f, 0.0f, 0.0f});
    auto& log = member.gameObject().AddComponent<ContactLog>();
    // The wall's face is at x = 0.3 and the member reaches 0.35, so they overlap by 0.05 from the
    // first step. The far wall stands in the same relation to x = 50.
    Box("near wall", {0.8f, 1.5f, 0.0f}, {1.0f, 3.0f, 1.0f});
    Box("far wall", {50.8f, 1.5f, 0.0f}, {1.0f, 3.0f, 1.0f});
    Member("neighbour", {-0.5f, 0.0f, 0.0f});   // overlapping, of the same group: never a pair
    Step();
    EXPECT_THAT(log.lines, ElementsAre("enter near wall"));
    EXPECT_EQ(Physics::TouchingPairCount(), 1);

    // A jump far away: the old pair ends, the new one begins in the same step.
    log.lines.clear();
    member.transform().SetPosition({50.0f, 0.0f, 0.0f});
    Step();
    // The order counts: the end of the old contact is reported before the start of the new one.
    EXPECT_THAT(log.lines, ElementsAre("exit near wall", "enter far wall"));
    EXPECT_EQ(Physics::TouchingPairCount(), 1);

    // Out of the world and back, as a pooled soldier.
    member.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(Physics::TouchingPairCount(), 0);
    // Cleared after the member is put away, so the next check sees only what coming back reports.
    // Whether leaving wrote an exit is not tested.
    log.lines.clear();
    member.gameObject().SetActive(true);
    Step();
    EXPECT_THAT(log.lines, ElementsAre("enter far wall"));
    EXPECT_EQ(Physics::TouchingPairCount(), 1);

    // Into another group, out of every group, and back: the contact goes on without a break.
    log.lines.clear();
    // The neighbour is still near x = 0, some 50 units off, so leaving the group can add no pair
    // with it; any line in the log would mean that the wall's pair was broken and made anew.
    for (int group : {kGroup + 1, 0, kGroup}) {
        SCOPED_TRACE(group);
        member.SetSeparationGroup(group);
        Step();
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(Physics::TouchingPairCount(), 1);
    }
    Destroy(&member.gameObject());
    Step();
    EXPECT_EQ(Physics::TouchingPairCount(), 0);
}

TEST_F(GroupBroadphaseTest, AMemberThatLeavesTheGroupMeetsTheMembersItOverlapsAtOnce) {
    Rigidbody& a = Member("a", {0.0f, 0.0f, 0.0f});
    auto& log = a.gameObject().AddComponent<ContactLog>();
    // Half a unit apart with radii adding up to 0.7: the capsules overlap, and only the shared
    // group keeps them from being a pair.
    Rigidbody& b = Member("b", {0.5f, 0.0f, 0.0f});
    Step(10);   // set apart by the grid pass
    ASSERT_TRUE(log.lines.empty());
    // The steps above moved the two apart, so b is put back to overlap by 0.3. The move and the
    // change of group fall in the same frame, and one step must be enough for the pair to appear.
    b.transform().SetPosition({0.4f, 0.0f, 0.0f});
    b.SetSeparationGroup(0);
    Step();
    EXPECT_THAT(log.lines, ElementsAre("enter b"));
}

}  // namespace
}  // namespace vk::test
