// The collectible item and the try-out components.
#include <gmock/gmock.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/Item.h"
#include "game/run/TestScripts.h"
#include "game/tween/TweenScale.h"
#include "tests/game/field/FieldWorld.h"

namespace field_test {
namespace {

// Checks a collectible's first second, its pop-in and its spin, then a few small components driven
// by keys or called directly. Items builds one coin whose mesh is a child, so the spin of the mesh
// can be measured apart from the random facing of the coin. The Scripts tests share no scene: each
// loads its own and keeps pointers to what it built. Keys are injected before a frame, and the
// frame is what makes the components see them.
class Items : public World {
protected:
    Items() {
        Load([this] {
            vk::GameObject& o = vk::GameObject::Create("Coin");
            vk::GameObject& mesh = vk::GameObject::Create("Mesh", &o.transform());
            auto& pop = o.AddComponent<game::TweenScale>();
            // The pop-in grows the scale from 0 to 1 in a quarter of a second, so it is partly
            // done after one frame and finished within the half second that the spin test waits.
            pop.valueIn = glm::vec3(1.0f);
            pop.valueOut = glm::vec3(0.0f);
            pop.timeIn = 0.25f;
            item = &o.AddComponent<game::Item>();
            item->meshArea = mesh.transform();
            item->amount = 5;
            spin = &mesh.transform();
        });
    }
    game::Item* item = nullptr;
    vk::Transform* spin = nullptr;
};

TEST_F(Items, RejectsCollectionForItsFirstSecondOfPlay) {
    EXPECT_TRUE(item->IsRejecting());
    Run(0.5f);
    EXPECT_TRUE(item->IsRejecting());
    // Half a second has counted so far. The paused second adds nothing, and the last half second
    // brings the total to exactly 1, where rejecting ends.
    vk::Time::SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_TRUE(item->IsRejecting()) << "paused time does not count";
    vk::Time::SetTimeScale(1.0f);
    Run(0.5f);
    EXPECT_FALSE(item->IsRejecting());
}

TEST_F(Items, PopsInFacingARandomWayAndSpinsItsMeshAHundredDegreesASecond) {
    engine.Frame(kDt);
    EXPECT_LT(item->transform().LocalScale().x, 1.0f) << "the pop-in starts from nothing";
    const glm::vec3 facing = item->transform().EulerAngles();
    // The remainder folds whole turns away, so an angle read as 359.9999 counts as nearly 0. With
    // x and z at zero, the random facing is a turn about y alone.
    EXPECT_NEAR(std::remainder(facing.x, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::remainder(facing.z, 360.0f), 0.0f, 1e-3f);
    const float before = spin->LocalEulerAngles().y;
    Run(0.5f);
    // 100 degrees a second for half a second is 50. If the angle wraps from 340 to 30, the
    // difference is -360, which the remainder turns into 0.
    EXPECT_NEAR(std::remainder(spin->LocalEulerAngles().y - before - 50.0f, 360.0f), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(item->transform().LocalScale().x, 1.0f);
}

TEST_F(Items, CollectedHoldsWhatWasWritten) {
    EXPECT_FALSE(item->Collected());
    item->SetCollected(true);
    item->SetCollected(true);
    EXPECT_TRUE(item->Collected());
    item->SetCollected(false);
    EXPECT_FALSE(item->Collected());
}

class Scripts : public World {};

TEST_F(Scripts, MovementFollowsTheKeyboardAxesAtItsSpeed) {
    game::Movement* move = nullptr;
    // The builder runs inside Load, so locals captured by reference are set by the time it
    // returns.
    Load([&] { move = &vk::GameObject::Create("Walker").AddComponent<game::Movement>(); });
    vk::Input::InjectKey(vk::Key::D, true);
    vk::Input::InjectKey(vk::Key::W, true);
    engine.Frame(kDt);
    // Read after one frame with the keys held, so the distance covers just the 64 frames that
    // follow.
    const glm::vec3 start = move->transform().Position();
    Run(1.0f);
    const glm::vec3 moved = move->transform().Position() - start;
    // Both axes reach the full 10 in one second, so a diagonal walk is faster than a straight one,
    // about 14 in all.
    EXPECT_NEAR(moved.x, 10.0f, 1e-3f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_NEAR(moved.z, 10.0f, 1e-3f);
}

TEST_F(Scripts, MovementJumpsOnSpaceOnlyWhenNotRisingOrFalling) {
    vk::Rigidbody* resting = nullptr;
    vk::Rigidbody* falling = nullptr;
    Load([&] {
        // Both bodies hang 10 above the ground, 10 apart. The one without gravity has no vertical
        // speed and may jump, so it is the speed that decides and not contact with a floor.
        for (bool gravity : {false, true}) {
            vk::GameObject& o = vk::GameObject::Create("Jumper");
            o.transform().SetPosition({gravity ? 5.0f : -5.0f, 10.0f, 0.0f});
            o.AddComponent<vk::BoxCollider>();
            auto& rb = o.AddComponent<vk::Rigidbody>();
            rb.SetUseGravity(gravity);
            o.AddComponent<game::Movement>();
            (gravity ? falling : resting) = &rb;
        }
    });
    // Gives the second body time to gather a downward speed before the key is pressed.
    Run(0.25f);
    const float fallSpeed = falling->Velocity().y;
    ASSERT_LT(fallSpeed, 0.0f);
    vk::Input::InjectKey(vk::Key::Space, true);
    engine.Frame(kDt);
    engine.Frame(kDt);
    EXPECT_NEAR(resting->Velocity().y, 10.0f, 1e-3f);
    EXPECT_LT(falling->Velocity().y, fallSpeed) << "still falling, faster";
}

TEST_F(Scripts, TestFuncTurnsItsFirstObjectTowardsTheSecond) {
    game::TestFunc* look = nullptr;
    Load([&] {
        vk::GameObject& a = vk::GameObject::Create("Looker");
        vk::GameObject& b = vk::GameObject::Create("Target");
        // Straight along x from the looker, so a complete turn gives a forward of 1, 0, 0. The
        // component sits on a third object and turns the one it is given.
        b.transform().SetPosition({10.0f, 0.0f, 0.0f});
        look = &vk::GameObject::Create("Test").AddComponent<game::TestFunc>();
        look->obj1 = a.transform();
        look->obj2 = b.transform();
    });
    engine.Frame(kDt);
    const glm::vec3 f = look->obj1->Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.0f, 1e-4f);
}

TEST_F(Scripts, KeyDownRunsTheFunctionOnlyInTheFrameTheKeyWentDown) {
    Load([] {});
    int runs = 0;
    // Called once after each frame: with the key up, in the frame it goes down, and while it is
    // still held. Just the middle call may run the function.
    auto poll = [&] { game::TestFuncByInput::TestThisFunByKeyDown([&] { ++runs; }, vk::Key::T); };
    engine.Frame(kDt);
    poll();
    vk::Input::InjectKey(vk::Key::T, true);
    engine.Frame(kDt);
    poll();
    engine.Frame(kDt);
    poll();
    EXPECT_EQ(runs, 1);
    game::TestFuncByInput::TestThisFunByKeyDown(nullptr, vk::Key::T);   // nothing to run: fine
}

TEST_F(Scripts, MechGivesEveryMeshBelowItOneMaterial) {
    game::Mech* mech = nullptr;
    std::vector<vk::MeshRenderer*> all;
    Load([&] {
        vk::GameObject& root = vk::GameObject::Create("Model");
        vk::GameObject& arm = vk::GameObject::Create("Arm", &root.transform());
        vk::GameObject& hand = vk::GameObject::Create("Hand", &arm.transform());
        auto plain = vk::Material::Make({1.0f, 1.0f, 1.0f, 1.0f});
        for (vk::GameObject* o : {&root, &arm, &hand})
            all.push_back(&o->AddComponent<vk::MeshRenderer>(vk::Mesh::Primitive(vk::PrimitiveType::Box), plain));
        // A hidden object's renderer must be listed too, or it would show the old material when it
        // appears again.
        hand.SetActive(false);
        mech = &root.AddComponent<game::Mech>();
    });
    mech->FindMeshRenderers();
    // The second call must replace the list; adding to it would give six entries. The root's own
    // renderer counts as one of the three.
    mech->FindMeshRenderers();
    ASSERT_EQ(mech->meshRenderers.size(), 3u) << "listed afresh, hidden ones too";
    auto red = vk::Material::Make({1.0f, 0.0f, 0.0f, 1.0f});
    mech->SetMaterial(red);
    // Compares the shared material itself, so a copy with the same colour would not pass.
    for (vk::MeshRenderer* r : all) EXPECT_EQ(r->SharedMaterial(), red);
}

}  // namespace
}  // namespace field_test
