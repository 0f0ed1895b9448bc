// Props shown only near the mecha, houses that collapse at its touch, and the sweep that sinks
// loose fragments.
#include <gmock/gmock.h>

#include "content/templates/field.h"
#include "game/run/BuildingManager.h"
#include "game/run/SingleBuildingManager.h"
#include "tests/game/field/FieldWorld.h"

namespace field_test {
namespace {

using game::ModelGamePlay;

// Checks what the field shows near the player, how a house turns into fragments and when loose
// fragments vanish. Two positions matter and are moved separately: showing and hiding follow the
// static player centre in ModelGamePlay, while a collapse needs the mecha's collider to touch the
// house. Props is for the distance test on scenery and Houses for a single house with three
// blocks. Most steps are timed in exact frames of 1/64 s, so the waits sit just before or just
// after a limit.
class Props : public World {
protected:
    Props() {
        Load([this] {
            vk::GameObject& root = vk::GameObject::Create("Props");
            // The first prop is 59.9 away over the ground but about 60.25 in space, so it is shown
            // only if height is ignored. The second is exactly at the limit and the third about 42
            // away.
            for (const glm::vec3& p : {glm::vec3(59.9f, 8.0f, 0.0f), glm::vec3(0.0f, 0.0f, 60.0f),
                                       glm::vec3(-30.0f, 0.0f, -30.0f)}) {
                vk::GameObject& prop = vk::GameObject::Create("Prop", &root.transform());
                prop.transform().SetPosition(p);
                props.emplace_back(&prop);
            }
            manager = &root.AddComponent<game::BuildingManager>();
        });
        ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 0.0f});
        engine.Frame(kDt);
    }
    // One entry per prop in the order they were created, which the expected lists rely on.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (const auto& p : props) out.push_back(p.Get()->ActiveSelf());
        return out;
    }

    std::vector<vk::Ref<vk::GameObject>> props;
    game::BuildingManager* manager = nullptr;
};

TEST_F(Props, HiddenUntilTheRunThenShownStrictlyWithinSixtyInTheGroundPlane) {
    EXPECT_EQ(manager->EnvironmentObjs().size(), 3u);
    EXPECT_THAT(Shown(), testing::ElementsAre(false, false, false));
    // Three seconds would hold several tests at one a second, so staying hidden shows that testing
    // waits for the start event.
    Run(3.0f);
    EXPECT_THAT(Shown(), testing::ElementsAre(false, false, false));
    game::GameStartEvent::Trigger();
    EXPECT_THAT(Shown(), testing::ElementsAre(true, false, true)) << "59.9 away (8 above) shown, 60 away hidden";
}

TEST_F(Props, TestedOnceASecondUntilTheEndAndAgainAfterTheRevive) {
    game::GameStartEvent::Trigger();
    // From here the middle prop is 40 away and the other two are over 110, so the next test must
    // flip all three.
    ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 100.0f});
    Run(0.5f);
    EXPECT_THAT(Shown(), testing::ElementsAre(true, false, true)) << "not before the next second";
    Run(0.6f);
    EXPECT_THAT(Shown(), testing::ElementsAre(false, true, false));
    game::GameFailEvent::Trigger();
    ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 0.0f});
    Run(3.0f);
    EXPECT_THAT(Shown(), testing::ElementsAre(false, true, false)) << "last state kept after the end";
    // The check follows with no frame in between, so the revive tests the distances at once.
    game::ReviveEvent::Trigger();
    EXPECT_THAT(Shown(), testing::ElementsAre(true, false, true));
}

inline constexpr const char* kFrags = "Test House Frags";

// The house stands at z 10 and its trigger reaches from z 7 to 13 and from the ground to 3 high.
// The mecha starts at z -20, clear of it, and the player centre at the origin is 10 away, so the
// house begins intact and in view.
class Houses : public World {
protected:
    Houses() {
        // Three blocks side by side, fixed, with no gravity so a loose one stays where it is.
        engine.RegisterTemplate(kFrags, [](vk::GameObject& root) {
            for (int i = 0; i < 3; ++i) {
                vk::GameObject& f = vk::GameObject::Create("Fragment", &root.transform());
                // Gives local x of -2, 0 and 2.
                f.transform().SetLocalPosition({float(i) * 2.0f - 2.0f, 1.0f, 0.0f});
                f.AddComponent<vk::BoxCollider>();
                auto& rb = f.AddComponent<vk::Rigidbody>();
                rb.SetKinematic(true);
                rb.SetUseGravity(false);
            }
        });
        Load([this] {
            mecha = &MakeMecha({0.0f, 1.0f, -20.0f});
            vk::GameObject& house = vk::GameObject::Create("House");
            house.transform().SetPosition({0.0f, 0.0f, 10.0f});
            // Turned so that fragments placed with no rotation of their own can be seen to follow
            // the house. The trigger is square, so the turn leaves its reach unchanged.
            house.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
            house.SetLayer(vk::Physics::kIgnoreRaycastLayer);
            auto& box = house.AddComponent<vk::BoxCollider>();
            box.SetCenter({0.0f, 1.5f, 0.0f});
            box.SetSize({6.0f, 3.0f, 6.0f});
            box.SetTrigger(true);
            model = &vk::GameObject::Create("Model", &house.transform());
            building = &house.AddComponent<game::SingleBuildingManager>();
            building->OriModel = model.Get();
            building->FragsParent = kFrags;
        });
        ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 0.0f});
    }
    // The first frame runs with the mecha apart. At z 8 its box covers 7 to 9 and overlaps the
    // trigger, and the second frame reports the touch.
    void Collapse() {
        engine.Frame(kDt);
        mecha->transform().SetPosition({0.0f, 1.0f, 8.0f});
        engine.Frame(kDt);
    }
    // Empty while the house is intact, since there is no set yet. The pointers are plain, so a
    // test that outlives the fragments must wrap them in Ref.
    std::vector<vk::GameObject*> Fragments() const {
        std::vector<vk::GameObject*> out;
        if (vk::GameObject* set = building->FragsParentInstance())
            for (vk::Transform* t : set->transform().Children()) out.push_back(&t->gameObject());
        return out;
    }

    vk::GameObject* mecha = nullptr;
    // A Ref, because it has to read as empty once the collapse has destroyed the model.
    vk::Ref<vk::GameObject> model;
    game::SingleBuildingManager* building = nullptr;
};

TEST_F(Houses, TheIntactModelIsShownByDistanceEachTimeMoreThanASecondHasPassed) {
    ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 70.0f});   // exactly 60 away
    // 64 frames add up to exactly one second, which is not yet more than a second. The two frames
    // after it pass the limit, and at exactly 60 the model is hidden.
    Run(1.0f);
    EXPECT_TRUE(model.Get()->ActiveSelf()) << "no test before more than a second, also before the run";
    Run(2.0f * kDt);
    EXPECT_FALSE(model.Get()->ActiveSelf());
    // 59 away over the ground but about 66 in space, so height does not count here either.
    ModelGamePlay::SetPlayerCenterPos({59.0f, 30.0f, 10.0f});
    Run(0.5f);
    EXPECT_FALSE(model.Get()->ActiveSelf());
    Run(0.6f);
    EXPECT_TRUE(model.Get()->ActiveSelf());
}

TEST_F(Houses, TheMechasTouchSwapsTheModelForTaggedFragmentsInItsPlaceOnce) {
    Collapse();
    EXPECT_TRUE(building->Collapsed());
    EXPECT_FALSE(model) << "the model goes at once";
    EXPECT_EQ(building->GetComponent<vk::BoxCollider>(), nullptr) << "so the house cannot collapse again";
    vk::GameObject* set = building->FragsParentInstance();
    ASSERT_NE(set, nullptr);
    // A child of the house with zero offset and no rotation takes over the house's position and
    // its quarter turn.
    EXPECT_EQ(set->transform().Parent(), &building->transform());
    EXPECT_EQ(set->transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(set->transform().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_EQ(Fragments().size(), 3u);
    for (vk::GameObject* f : Fragments()) EXPECT_EQ(f->Tag(), game::ModelTag::HouseFrag);
    // The set is shown by distance from now on.
    ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 100.0f});
    Run(1.1f);
    EXPECT_FALSE(set->ActiveSelf());
}

TEST_F(Houses, OtherCollidersDoNotCollapseIt) {
    // The same box makes the same move as in the other tests, so the tag alone decides.
    mecha->SetTag(game::ModelTag::Enemy);
    Collapse();
    EXPECT_FALSE(building->Collapsed());
    EXPECT_TRUE(model);
}

TEST_F(Houses, LooseFragmentsSinkAtTheNextSweepAndGoThreeSecondsLaterFixedOnesStay) {
    Collapse();
    std::vector<vk::Ref<vk::GameObject>> frags;
    for (vk::GameObject* f : Fragments()) frags.emplace_back(f);
    ASSERT_EQ(frags.size(), 3u);
    // The quarter turn lays the blocks along z at 8, 10 and 12, so one lies where the mecha
    // stands. It has to leave before a block is loosened, or it could push it.
    mecha->transform().SetPosition({0.0f, 1.0f, -20.0f});
    Run(1.0f);
    frags[0].Get()->GetComponent<vk::Rigidbody>()->SetKinematic(false);
    Run(5.0f);
    // Loosened five seconds after the first block, yet both sink at the same sweep: what counts is
    // being loose when the sweep comes, not for how long.
    frags[1].Get()->GetComponent<vk::Rigidbody>()->SetKinematic(false);
    const float y = frags[0].Get()->transform().Position().y;
    Run(3.9f);   // 9.9 s after the collapse
    EXPECT_FLOAT_EQ(frags[0].Get()->transform().Position().y, y);
    Run(1.0f);
    EXPECT_LT(frags[0].Get()->transform().Position().y, y) << "sinking from the sweep at 10 s";
    EXPECT_LT(frags[1].Get()->transform().Position().y, y);
    // Three seconds after the sweep at 10 s is 13 s, just passed here.
    Run(2.2f);   // 13.1 s
    EXPECT_FALSE(frags[0]);
    EXPECT_FALSE(frags[1]);
    ASSERT_TRUE(frags[2]);
    Run(20.0f);
    EXPECT_TRUE(frags[2]) << "never freed, never swept";
}

TEST_F(Houses, HiddenFragmentsAreNotSwept) {
    Collapse();
    vk::Ref<vk::GameObject> f(Fragments().at(0));
    f.Get()->GetComponent<vk::Rigidbody>()->SetKinematic(false);
    ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 100.0f});
    Run(1.1f);
    ASSERT_FALSE(building->FragsParentInstance()->ActiveSelf());
    // About 16 s after the collapse, past the 13 s at which a swept fragment would be gone.
    Run(15.0f);
    EXPECT_TRUE(f);
}

// The field's own houses and their fragment sets.
TEST_F(World, TheFieldsFragmentSetsStartFixed) {
    Load([] {});
    for (const char* name : {content::FieldTemplates::HouseSmallFrags, content::FieldTemplates::HouseLargeFrags}) {
        vk::GameObject* set = engine.Instantiate(name);
        ASSERT_NE(set, nullptr) << name;
        ASSERT_GT(set->transform().ChildCount(), 4) << name;
        for (vk::Transform* child : set->transform().Children()) {
            auto* rb = child->gameObject().GetComponent<vk::Rigidbody>();
            ASSERT_NE(rb, nullptr) << name;
            // Fragments that started loose would be taken by the first sweep without anything
            // having hit them.
            EXPECT_TRUE(rb->IsKinematic()) << name;
            EXPECT_NE(child->gameObject().GetComponent<vk::Collider>(), nullptr) << name;
        }
    }
}

}  // namespace
}  // namespace field_test
