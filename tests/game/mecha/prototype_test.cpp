// The early player set-up: the walking body with its riding head, the search and the range test,
// the homing bullet that chases its target and knocks building fragments loose.
#include <memory>

#include "MechaTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/mecha/PlayerBullet.h"
#include "game/mecha/PlayerController.h"

using namespace mecha_test;
using game::ModelGamePlay;
using game::ModelTag;

namespace {

// The same key registers the template, goes to the controller as PFBullet and is passed to
// Instantiate, so a change here reaches the three uses together.
constexpr const char* kBullet = "Test Homing Bullet";

// GoogleTest builds a new fixture for each test, so the bullet template is registered before any
// test body asks for it by name.
struct PrototypeTest : World {
    PrototypeTest() {
        // A speed of 5 sets the distances the tests expect: 0.5 s of chase covers 2.5 units, 0.4 s
        // covers 2.
        engine.RegisterTemplate(kBullet, [](vk::GameObject& root) { root.AddComponent<game::PlayerBullet>().MoveSpeed = 5.0f; });
    }

    // The controller at `at`; the head rides 0.5 above a head body at `headOffset` from it, and
    // fires from 0.5 ahead of itself.
    game::PlayerController& MakeController(const glm::vec3& at = glm::vec3(0.0f),
                                           const glm::vec3& headOffset = {0.0f, 2.0f, 0.0f}) {
        vk::GameObject& o = vk::GameObject::Create("Player");
        o.transform().SetPosition(at);
        auto& rb = o.AddComponent<vk::Rigidbody>();
        // With gravity on, the body would pick up a fall, and the test at rest compares its
        // velocity with exactly zero.
        rb.SetUseGravity(false);
        auto& box = o.AddComponent<vk::BoxCollider>();
        box.SetCenter({0.0f, 1.0f, 0.0f});
        auto& c = o.AddComponent<game::PlayerController>();
        c.rb = &rb;
        c.coll = &box;
        c.speed = 4.0f;
        c.AttackRadius = 10.0f;
        c.PFBullet = kBullet;

        vk::GameObject& body = vk::GameObject::Create("Body", &o.transform());
        // Both states sit on layer 0, the layer State() reads back. The names must match what the
        // controller plays, because the tests compare them as text.
        auto controller = std::make_shared<vk::AnimatorController>();
        controller->AddState(0, "Idle");
        controller->AddState(0, "Walk");
        body.AddComponent<vk::Animator>().SetController(controller);
        c.Body = &body;
        vk::GameObject& headBody = vk::GameObject::Create("Head Body", &o.transform());
        headBody.transform().SetLocalPosition(headOffset);
        c.HeadBody = &headBody;
        // The head is a root object, not a child of the player, so it does not move with the body
        // by itself; the controller has to carry it. It starts in its riding place: for a player
        // at (3, 0, 4) with the default offset that is (3, 2.5, 4).
        vk::GameObject& head = vk::GameObject::Create("Head");
        head.transform().SetPosition(at + headOffset + glm::vec3(0.0f, 0.5f, 0.0f));
        c.Head = &head;
        vk::GameObject& muzzle = vk::GameObject::Create("Fire Point", &head.transform());
        muzzle.transform().SetLocalPosition({0.0f, 0.0f, 0.5f});
        c.FirePoint = muzzle.transform();
        vk::GameObject& fx = vk::GameObject::Create("Fire FX", &head.transform());
        // Switched off at first, so finding it active later shows that a shot turned it on.
        fx.SetActive(false);
        c.FireFX = &fx;
        return c;
    }

    static std::string State(game::PlayerController& c) {
        return c.Body->GetComponent<vk::Animator>()->GetCurrentAnimatorStateInfo(0).name;
    }
    // Looks at root objects only, so a bullet placed under a parent would not be counted. The
    // pointers are borrowed from the engine; call again after running frames to get a current
    // count.
    static std::vector<game::PlayerBullet*> HomingBullets() {
        std::vector<game::PlayerBullet*> out;
        for (vk::GameObject* o : vk::Engine::Current().RootObjects())
            if (auto* b = o->GetComponent<game::PlayerBullet>()) out.push_back(b);
        return out;
    }

    vk::GameObject& Fragment(const glm::vec3& at) {
        vk::GameObject& f = Box("Fragment", ModelTag::HouseFrag, at, glm::vec3(0.4f));
        // Kinematic, so the fragment hangs in place until something knocks it loose, and the flag
        // going false is the sign that this happened.
        f.AddComponent<vk::Rigidbody>().SetKinematic(true);
        return f;
    }
    // Builds a collision by hand with just the other collider and body filled in. The tests pass
    // it straight to OnCollisionEnter, so they do not depend on physics bringing the two objects
    // together.
    static vk::Collision Touch(vk::GameObject& other) {
        vk::Collision c;
        c.other_ = other.GetComponent<vk::Collider>();
        c.otherBody_ = other.GetComponent<vk::Rigidbody>();
        return c;
    }
};

TEST_F(PrototypeTest, BodyWalksWithTheStickAndRestsWithoutIt) {
    game::PlayerController& c = MakeController({3.0f, 0.0f, 4.0f});
    Run(0.2f);
    EXPECT_EQ(c.rb->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(State(c), "Idle");
    // A body at rest must also keep its facing: the rotation is still the identity, not turned by
    // a zero stick direction.
    EXPECT_LT(vk::AngleBetween(c.transform().Rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_EQ(ModelGamePlay::PlayerPosition(), glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(ModelGamePlay::PlayerCenterPos(), glm::vec3(3.0f, 1.0f, 4.0f));   // the collider's centre in the world

    // Full stick to the right is expected to become a walk along +x at the controller's speed of
    // 4. Two seconds leave time for the turn to finish before the facing is checked.
    vk::Input::InjectStick(1.0f, 0.0f);
    Run(2.0f);
    EXPECT_NEAR(c.rb->Velocity().x, 4.0f, 1e-3f);
    EXPECT_EQ(State(c), "Walk");
    EXPECT_GT(c.transform().Forward().x, 0.99f);   // turned to face the walk
    // The head stays on the head body as the body walks.
    EXPECT_LT(glm::distance(c.Head->transform().Position(), c.HeadBody->transform().Position() + glm::vec3(0, 0.5f, 0)),
              1e-3f);
}

TEST_F(PrototypeTest, FiresAHomingBulletAtTheFirstEnemyInReachThenCoolsDown) {
    game::PlayerController& c = MakeController();
    vk::GameObject& enemy = Box("Enemy", ModelTag::Enemy, {0.0f, 2.5f, 6.0f});
    // One frame is enough both to find the enemy and to fire. The enemy is 6.5 from the controller
    // in three dimensions and 6 from the head in the ground plane, both inside the radius of 10.
    engine.Frame(0.02f);
    ASSERT_EQ(c.Enemies().size(), 1u);
    std::vector<game::PlayerBullet*> bullets = HomingBullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_FALSE(c.CanFire());
    EXPECT_TRUE(c.FireFX->ActiveSelf());
    const glm::vec3 from = bullets[0]->transform().Position();
    EXPECT_LT(glm::distance(from, c.FirePoint->Position()), 0.25f);   // made there, two steps on

    Run(0.5f);   // it closes in on the enemy at 5 a second
    // 0.5 s at speed 5 is 2.5 units. The tolerance of 0.15 is more than one frame's move of 0.1.
    EXPECT_NEAR(glm::distance(bullets[0]->transform().Position(), from), 2.5f, 0.15f);
    EXPECT_LT(bullets[0]->transform().Position().z - from.z, 2.6f);
    EXPECT_EQ(HomingBullets().size(), 1u);

    // The clock now stands at 0.02 + 0.5 + 0.4 = 0.92 s, still inside the cooldown; the next run
    // takes it to 1.04 s, so the two checks enclose a cooldown of about one second.
    Run(0.4f);
    EXPECT_FALSE(c.CanFire());
    Run(0.12f);   // the cooldown is over: the next bullet leaves
    EXPECT_EQ(HomingBullets().size(), 2u);
    EXPECT_TRUE(c.FireFX->ActiveSelf());
    (void)enemy;
}

TEST_F(PrototypeTest, EnemyFoundAroundTheBodyButOutOfTheHeadsReachIsNotShotAt) {
    // The search measures from the controller in three dimensions, the reach from the head in
    // the ground plane; the head rides 2 behind the controller.
    game::PlayerController& c = MakeController(glm::vec3(0.0f), {0.0f, 2.0f, -2.0f});
    // The enemy below is about 4.53 from the controller, inside 5, so it enters the list. From the
    // head at z = -2 it is 6.5 away in the ground plane, so no shot follows.
    c.AttackRadius = 5.0f;
    Box("Enemy", ModelTag::Enemy, {0.0f, 0.5f, 4.5f});
    Run(0.5f);
    EXPECT_EQ(c.Enemies().size(), 1u);
    EXPECT_TRUE(HomingBullets().empty());
    // A target that is merely seen must not use up the cooldown, or the first enemy to come within
    // reach would have to wait for it.
    EXPECT_TRUE(c.CanFire());
}

TEST_F(PrototypeTest, BulletWhoseTargetDisappearsStopsWhereItIs) {
    // Twenty units off, the enemy cannot be reached in this test: 0.4 s of flight covers about 2,
    // so the bullet stops because its target went and not because it arrived.
    vk::GameObject& enemy = Box("Enemy", ModelTag::Enemy, {0.0f, 1.0f, 20.0f});
    vk::GameObject* made = engine.Instantiate(kBullet);
    auto* bullet = made->GetComponent<game::PlayerBullet>();
    engine.Frame(0.02f);
    bullet->SetTarget(enemy.transform());
    Run(0.4f);
    EXPECT_GT(bullet->transform().Position().z, 1.5f);
    vk::Destroy(&enemy);
    engine.Frame(0.02f);
    // The position is taken after the frame that follows the destruction, so a last move within
    // that frame does not count. From then on it must not change at all, hence the exact
    // comparison.
    const glm::vec3 at = bullet->transform().Position();
    Run(0.5f);
    EXPECT_EQ(bullet->transform().Position(), at);
}

TEST_F(PrototypeTest, BulletTouchingAFragmentKnocksTheFragmentsAroundItLoose) {
    vk::GameObject* made = engine.Instantiate(kBullet);
    made->transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* bullet = made->GetComponent<game::PlayerBullet>();
    // Measured from the bullet, the three fragments are 1, about 2.24 and about 4.12 away;
    // measured from the touched one, the other two are about 1.41 and 4 away. The reach of the
    // knock has to fall between the last two.
    vk::GameObject& touched = Fragment({0.0f, 1.0f, 1.0f});
    vk::GameObject& near = Fragment({1.0f, 1.0f, 2.0f});
    vk::GameObject& far = Fragment({4.0f, 1.0f, 1.0f});
    engine.Frame(0.02f);

    bullet->OnCollisionEnter(Touch(touched));
    for (vk::GameObject* f : {&touched, &near}) {
        EXPECT_FALSE(f->GetComponent<vk::Rigidbody>()->IsKinematic());
        // The HouseFrag tag goes together with the kinematic flag, so a loosened fragment no
        // longer passes for one that is still part of a building.
        EXPECT_TRUE(f->CompareTag(ModelTag::Untagged));
    }
    EXPECT_TRUE(far.GetComponent<vk::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(far.CompareTag(ModelTag::HouseFrag));
    // The velocity is read a frame later, once the push has been through a step. The bullet is at
    // z = 0 and the fragment at z = 2, so negative z points back to the bullet.
    engine.Frame(0.02f);
    EXPECT_LT(near.GetComponent<vk::Rigidbody>()->Velocity().z, 0.0f);   // pushed towards the bullet
}

TEST_F(PrototypeTest, BodyWalkingIntoAFragmentKnocksItLooseOnce) {
    game::PlayerController& c = MakeController();
    vk::GameObject& fragment = Fragment({0.0f, 1.0f, 1.0f});
    engine.Frame(0.02f);
    // The player's own handler is called directly while the body stands still, so the push checked
    // below comes from the handler and not from walking speed. The fragment is ahead at z = 1, and
    // negative z means it flies towards the player.
    c.OnCollisionEnter(Touch(fragment));
    EXPECT_FALSE(fragment.GetComponent<vk::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(fragment.CompareTag(ModelTag::Untagged));
    engine.Frame(0.02f);
    EXPECT_LT(fragment.GetComponent<vk::Rigidbody>()->Velocity().z, 0.0f);
}

}  // namespace
