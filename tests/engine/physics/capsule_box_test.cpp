// The direct capsule-box contact: its closest points against worked answers, and soldiers
// meeting boxes in the world: the contact the right way round whichever body Bullet puts first,
// and a soldier walked into boxes by transform writes kept outside them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleBox.h"

namespace vk::physics {
namespace {

constexpr float kR = 0.35f;
const glm::vec3 kHalf(1.0f, 1.0f, 1.0f);   // the box of these cases, in its own frame

struct ContactCase {
    const char* what;
    glm::vec3 a, b;               // the capsule's axis
    glm::vec3 normal;             // from the box towards the capsule
    float distance;               // below 0: overlapping
    glm::vec3 pointLo, pointHi;   // the box's point, anywhere from lo to hi (a whole side touching)
};

const ContactCase kContactCases[] = {
    {"upright beside a face", {1.5f, -0.5f, 0.2f}, {1.5f, 0.5f, 0.2f}, {1, 0, 0}, 0.15f, {1, -0.5f, 0.2f},
     {1, 0.5f, 0.2f}},
    {"upright beside an edge", {1.3f, -0.5f, 1.4f}, {1.3f, 0.5f, 1.4f}, {0.6f, 0, 0.8f}, 0.15f, {1, -0.5f, 1},
     {1, 0.5f, 1}},
    {"pointing away from a corner", {1.2f, 1.4f, 1.4f}, {2.2f, 2.4f, 2.4f}, {1 / 3.0f, 2 / 3.0f, 2 / 3.0f}, 0.25f,
     {1, 1, 1}, {1, 1, 1}},
    {"lying across the top, sunk a little", {-3, 1.3f, 0.2f}, {3, 1.3f, 0.2f}, {0, 1, 0}, -0.05f, {-1, 1, 0.2f},
     {1, 1, 0.2f}},
    // (3 - 3t, 1.5, 3t) is nearest the box at t = 0.5, between its crossings of x = 1 and z = 1.
    {"lying past a corner", {3, 1.5f, 0}, {0, 1.5f, 3}, glm::normalize(glm::vec3(1, 1, 1)), std::sqrt(0.75f) - kR,
     {1, 1, 1}, {1, 1, 1}},
    {"upright with its axis inside a face", {0.8f, -0.5f, 0}, {0.8f, 0.5f, 0}, {1, 0, 0}, -0.55f, {1, -0.5f, 0},
     {1, 0.5f, 0}},
    {"coming down end first into the top", {0.2f, 2.5f, 0.1f}, {0.2f, 0.8f, 0.1f}, {0, 1, 0}, -0.55f,
     {0.2f, 1, 0.1f}, {0.2f, 1, 0.1f}},
    // Pushed out across the edge x = -1, z = 1 (0.3 sqrt 2), less far than through either face (0.5).
    {"lying inside, across an edge", {-0.9f, 0, 0.5f}, {-0.5f, 0, 0.9f}, glm::normalize(glm::vec3(-1, 0, 1)),
     -(0.3f * std::sqrt(2.0f) + kR), {-1, 0, 1}, {-1, 0, 1}},
    {"straight through, nearest the bottom", {-3, -0.7f, 0}, {3, -0.7f, 0}, {0, -1, 0}, -0.65f, {-1, -1, 0},
     {1, -1, 0}},
};

class CapsuleBoxCases : public ::testing::TestWithParam<ContactCase> {};

INSTANTIATE_TEST_SUITE_P(Shapes, CapsuleBoxCases, ::testing::ValuesIn(kContactCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST_P(CapsuleBoxCases, NormalDistanceAndPointAreTheWorkedOnes) {
    const ContactCase& c = GetParam();
    for (bool reversed : {false, true}) {   // the axis from either end
        SCOPED_TRACE(reversed ? "axis reversed" : "axis as given");
        const CapsuleBoxContact got = CapsuleBox(reversed ? c.b : c.a, reversed ? c.a : c.b, kR, kHalf);
        ExpectNear(got.normal, c.normal, 1e-4f, "normal");
        EXPECT_NEAR(glm::length(got.normal), 1.0f, 1e-5f);
        EXPECT_NEAR(got.distance, c.distance, 1e-4f);
        // The point lies on the line from lo to hi, between them.
        const glm::vec3 side = c.pointHi - c.pointLo;
        const float along = glm::dot(side, side) > 0.0f ? glm::dot(got.onBox - c.pointLo, side) / glm::dot(side, side) : 0.0f;
        ExpectNear(got.onBox, c.pointLo + side * along, 1e-4f, "point on the touching side");
        EXPECT_GE(along, -1e-4f);
        EXPECT_LE(along, 1.0f + 1e-4f);
    }
}

}  // namespace
}  // namespace vk::physics

namespace vk::test {
namespace {

// A soldier whose side is sunk 0.05 into a wall's face hears of the contact with the normal from
// the wall towards it and the point between the two surfaces, whichever of the two was made
// first (Bullet orders a pair's bodies by when they came in), and with the wall one of two boxes
// on a body (a compound shape, whose boxes meet the soldier one by one).
TEST_F(PhysicsTest, ASoldierAgainstAWallHearsTheContactTheRightWayRound) {
    enum class Made { WallFirst, SoldierFirst, WallOnABody };
    for (Made made : {Made::WallFirst, Made::SoldierFirst, Made::WallOnABody}) {
        SCOPED_TRACE(int(made));
        const glm::vec3 at(-0.5f - kSoldierRadius + 0.05f, 0.0f, 0.3f);
        GameObject* wall = nullptr;
        Rigidbody* soldier = nullptr;
        if (made == Made::SoldierFirst) soldier = &Soldier("soldier", at, 1);
        if (made == Made::WallOnABody) {
            wall = &Make("hull", {0.0f, 0.0f, 0.0f});
            wall->AddComponent<Rigidbody>().SetKinematic(true);
            Box("wall", {0.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 8.0f}, &wall->transform()).SetCenter({0.0f, 1.5f, 0.0f});
            Box("turret", {3.0f, 3.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, &wall->transform());
        } else {
            wall = &Box("wall", {0.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 8.0f}).gameObject();
        }
        if (!soldier) soldier = &Soldier("soldier", at, 1);
        auto& log = soldier->gameObject().AddComponent<ContactLog>();
        Step(1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "enter wall");
        const Collision& c = log.collisions[0];
        EXPECT_NEAR(c.normal.x, -1.0f, 1e-4f);
        EXPECT_NEAR(c.normal.y, 0.0f, 1e-4f);
        EXPECT_NEAR(c.normal.z, 0.0f, 1e-4f);
        EXPECT_NEAR(c.point.x, -0.5f + 0.025f, 1e-3f);
        EXPECT_NEAR(c.point.z, 0.3f, 1e-3f);
        EXPECT_GE(c.point.y, kSoldierRadius - 1e-3f) << "on the capsule's straight side";
        EXPECT_LE(c.point.y, 1.8f - kSoldierRadius + 1e-3f);
        Step(10);
        EXPECT_LT(soldier->transform().Position().x, -0.5f - kSoldierRadius + 0.01f) << "pushed out";
        Destroy(&soldier->gameObject());
        Destroy(wall);
        Step(1);
    }
}

// How far the point (x, z) is from an upright box seen from above (a rectangle of half size
// `half` about `centre`, turned by `yaw` degrees about the vertical); below 0 inside it.
float FromAbove(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float yaw) {
    // The box's own x and z axes seen from above, as the transform turns them.
    const glm::vec3 x = EulerToQuat({0.0f, yaw, 0.0f}) * glm::vec3(1, 0, 0);
    const glm::vec3 z = EulerToQuat({0.0f, yaw, 0.0f}) * glm::vec3(0, 0, 1);
    const glm::vec2 d = p - centre;
    const glm::vec2 local(glm::dot(d, glm::vec2(x.x, x.z)), glm::dot(d, glm::vec2(z.x, z.z)));
    const glm::vec2 out = glm::max(glm::abs(local) - half, glm::vec2(0.0f));
    if (out.x > 0.0f || out.y > 0.0f) return glm::length(out);
    return std::max(std::abs(local.x) - half.x, std::abs(local.y) - half.y);
}

// A soldier walked at 6 m/s into an obstacle by transform writes, as the game walks them, for a
// few seconds, at each frame step: it stays outside, its side at most half its radius in (each
// frame walks it 0.1 to 0.18 m in, and the contact takes most of that out again by the next), and
// the contact it hears of pushes back at it.
TEST_F(PhysicsTest, ASoldierWalkedIntoABoxByTransformWritesStaysOutside) {
    struct Case {
        const char* what;
        glm::vec3 size;
        float yaw;          // of the box, degrees about the vertical
        glm::vec3 from;     // where the soldier starts
        glm::vec3 towards;  // the way it walks (unit)
        bool hull;          // the box is one of two on a kinematic body (a compound), off its origin
    };
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
    const Case cases[] = {
        {"face on", {1.0f, 3.0f, 8.0f}, 0.0f, {-3, 0, 0.5f}, {1, 0, 0}, false},
        {"a thin wall, face on", {0.2f, 3.0f, 8.0f}, 0.0f, {-3, 0, 0}, {1, 0, 0}, false},
        {"a turned wall, sliding along it", {1.0f, 3.0f, 8.0f}, 45.0f, {-3, 0, 0.5f}, {1, 0, 0}, false},
        {"at a corner", {2.0f, 3.0f, 2.0f}, 0.0f, {-3, 0, -3}, diagonal, false},
        {"a turned box, at its corner", {2.0f, 3.0f, 2.0f}, 30.0f, {-3, 0, -0.2f}, {1, 0, 0}, false},
        {"a hull's box", {2.0f, 1.5f, 4.0f}, 0.0f, {-4, 0, 0.3f}, {1, 0, 0}, true},
    };
    const float steps[] = {1.0f / 60.0f, 0.03f, 0.0f};   // 0: jittered around 1/60 s
    for (const Case& c : cases) {
        for (float step : steps) {
            SCOPED_TRACE(std::string(c.what) + (step > 0.0f ? " at step " + std::to_string(step) : " jittered"));
            std::mt19937 rng(3);
            std::uniform_real_distribution<float> jitter(0.6f / 60.0f, 1.4f / 60.0f);
            GameObject* obstacle = nullptr;
            if (c.hull) {
                GameObject& hull = Make("hull", {0.0f, 0.0f, 0.0f});
                hull.AddComponent<Rigidbody>().SetKinematic(true);
                Box("hull box", {0.0f, 0.0f, 0.0f}, c.size, &hull.transform()).SetCenter({0.0f, 0.75f, 0.0f});
                Box("turret box", {0.0f, 1.8f, 0.0f}, {1.0f, 0.6f, 1.0f}, &hull.transform());
                obstacle = &hull;
            } else {
                BoxCollider& wall = Box("wall", {0.0f, 1.5f, 0.0f}, c.size);
                wall.transform().SetRotation(EulerToQuat({0.0f, c.yaw, 0.0f}));
                obstacle = &wall.gameObject();
            }
            Rigidbody& soldier = Soldier("soldier", c.from, 1);
            auto& log = soldier.gameObject().AddComponent<ContactLog>();
            float closest = 1e9f;
            for (int frame = 0; frame < 150; ++frame) {
                const float dt = step > 0.0f ? step : jitter(rng);
                Transform& t = soldier.transform();
                t.SetPosition(t.Position() + c.towards * (6.0f * dt));
                engine.Frame(dt);
                const glm::vec3 at = soldier.transform().Position();
                closest = std::min(closest, FromAbove({at.x, at.z}, {0.0f, 0.0f}, {c.size.x * 0.5f, c.size.z * 0.5f}, c.yaw));
            }
            EXPECT_GT(closest, 0.5f * kSoldierRadius);
            ASSERT_FALSE(log.collisions.empty());
            EXPECT_EQ(log.lines.front(), c.hull ? "enter hull box" : "enter wall");
            EXPECT_LT(glm::dot(log.collisions.front().normal, c.towards), -0.4f) << "the box pushes back";
            Destroy(&soldier.gameObject());
            Destroy(obstacle);
            Step(1);
        }
    }
}

}  // namespace
}  // namespace vk::test
