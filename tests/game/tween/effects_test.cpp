// The effect components: curves over time, the explosion, the ragdoll switch, the random turn,
// the drawn circle, the playback switch and the mover.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraImpulse.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/tween/Curve.h"
#include "game/tween/FXAlphaCurve.h"
#include "game/tween/FXExplosion.h"
#include "game/tween/FXIntensityCurve.h"
#include "game/tween/FXLineRendererCircle.h"
#include "game/tween/FXMoveTo.h"
#include "game/tween/FXRagdoll.h"
#include "game/tween/FXRandomRotation.h"
#include "game/tween/FXRotationCurve.h"
#include "game/tween/FXScaleCurve.h"
#include "game/tween/FXUtils.h"

namespace tween_test {
namespace {

using namespace game;

// Runs each effect component on a real engine in steps of an eighth of a second and reads back the
// transforms, colours, bodies and lists it drives. A test sets the component's public fields,
// starts it by enabling its object or by stepping a frame, and compares values at times that fall
// on whole frames. That first frame counts as elapsed time, so Frame() followed by Run(0.375f)
// stands at 0.5 s. The ragdoll tests share a fixture that builds a small rig with detachable
// parts, and ExpectVec compares vectors axis by axis.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(CurveTest, LinearBetweenKeysAndHeldOutside) {
    const Curve curve{{1.0f, 3.0f}, {0.0f, 1.0f}, {2.0f, 3.0f}};   // keys in any order
    struct Case {
        float time, value;
    };
    // At 0.25 the value is 1 + 0.25 * (3 - 1) = 1.5. Times before the first key or after the last
    // take that key's value, and NaN gives the first key's value instead of spreading.
    for (Case c : {Case{-1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{0.25f, 1.5f}, Case{1.0f, 3.0f}, Case{1.5f, 3.0f},
                   Case{5.0f, 3.0f}, Case{NAN, 1.0f}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
    // A curve without keys gives 0.
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.5f), 0.0f);
}

using Effects = TweenWorld;

TEST_F(Effects, ScaleCurveEndsOnItsLastValueOrLoopsBackToItsFirst) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        vk::GameObject& o = Make();
        // A scale other than 1 shows that the curve multiplies the object's own scale: halfway the
        // curve is at 2, and 2 * 2 gives 4.
        o.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        auto& fx = o.AddComponent<FXScaleCurve>();
        fx.curve = Curve{{0.0f, 1.0f}, {1.0f, 3.0f}};
        fx.loop = loop;
        o.SetActive(false);
        o.SetActive(true);   // enabling starts the curve again, at 0
        ExpectVec(o.transform().LocalScale(), {2.0f, 2.0f, 2.0f});
        Run(0.5f);
        ExpectVec(o.transform().LocalScale(), {4.0f, 4.0f, 4.0f});
        Run(0.5f);
        ExpectVec(o.transform().LocalScale(), {6.0f, 6.0f, 6.0f});
        // One frame past the end is where the two modes part: the loop is back at 1 * 2, the other
        // stays at 3 * 2.
        Frame();
        const float end = loop ? 2.0f : 6.0f;
        ExpectVec(o.transform().LocalScale(), {end, end, end});
    }
}

TEST_F(Effects, AlphaCurveInRealTimeDestroysItsObjectWhileThePauseLasts) {
    vk::GameObject& o = Make();
    auto& group = o.AddComponent<vk::CanvasGroup>();
    auto& image = o.AddComponent<vk::Image>();
    image.color = {0.1f, 0.2f, 0.3f, 0.5f};   // the image's alpha is the origin
    auto& fx = o.AddComponent<FXAlphaCurve>();
    fx.curve = Curve{{0.0f, 0.0f}, {1.0f, 1.0f}};
    fx.ignoreTimeScale = true;
    fx.destroyWhenComplete = true;
    vk::Ref<vk::GameObject> ref(&o);
    // Game time stands still from here, so whatever progress follows must come from real time. The
    // fixture's destructor sets the scale back to 1.
    vk::Time::SetTimeScale(0.0f);
    Run(0.5f);
    // Curve 0.5 times the image's 0.5. The group gets the same value, so its own alpha was not
    // taken as the origin.
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    EXPECT_EQ(image.color, vk::Color(0.1f, 0.2f, 0.3f, 0.25f));
    Run(0.5f);
    // The curve has reached its end, but the object lives through this frame and goes in the next.
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(Effects, IntensityCurveScalesTheLightAndGoesOnAfterReenabling) {
    vk::GameObject& o = Make();
    auto& light = o.AddComponent<vk::Light>();
    light.intensity = 2.0f;
    auto& fx = o.AddComponent<FXIntensityCurve>();
    fx.curve = Curve{{0.0f, 0.0f}, {1.0f, 1.0f}};
    Frame();
    Run(0.375f);
    EXPECT_FLOAT_EQ(light.intensity, 1.0f);
    fx.SetEnabled(false);
    fx.SetEnabled(true);   // no restart
    Frame();
    // Five frames make 0.625 s, times the intensity of 2. A restart on enabling would have given
    // 0.25 here.
    EXPECT_FLOAT_EQ(light.intensity, 1.25f);
}

TEST_F(Effects, RotationCurveDrivesOnlyTheFlaggedAxes) {
    vk::GameObject& o = Make();
    o.transform().SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    auto& fx = o.AddComponent<FXRotationCurve>();
    fx.curve = Curve{{0.0f, 0.0f}, {1.0f, 80.0f}};
    fx.y = true;
    Frame();
    Run(0.375f);
    // The curve stands at 40 and y is 40, not 60: the value replaces the starting angle and is not
    // added to it.
    ExpectVec(o.transform().LocalEulerAngles(), {10.0f, 40.0f, 30.0f}, 1e-2f);
}

TEST_F(Effects, ExplosionPushesBodiesInRangeOnItsLayers) {
    vk::Physics::Install(engine);
    auto body = [&](const char* name, glm::vec3 at, int layer) -> vk::Rigidbody& {
        vk::GameObject& o = Make(name);
        o.transform().SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<vk::SphereCollider>();
        auto& rb = o.AddComponent<vk::Rigidbody>();
        // Without gravity, any velocity seen below comes from the blast.
        rb.SetUseGravity(false);
        return rb;
    };
    vk::Rigidbody& near = body("Near", {3.0f, 0.0f, 0.0f}, 0);
    vk::Rigidbody& far = body("Far", {20.0f, 0.0f, 0.0f}, 0);
    // As near to the centre as the first body, so only its layer can keep it still.
    vk::Rigidbody& masked = body("Masked", {0.0f, 0.0f, 3.0f}, 5);
    Make("Wall").AddComponent<vk::BoxCollider>();   // static: nothing to push

    vk::GameObject& blast = Make("Blast");
    blast.transform().SetPosition({-1.0f, 0.0f, 0.0f});
    auto& fx = blast.AddComponent<FXExplosion>();
    fx.offset = {1.0f, 0.0f, 0.0f};   // the centre is the origin
    fx.layerMask = ~(1 << 5);
    // No lift, so the push runs straight out from the centre and y stays at 0.
    fx.upward = 0.0f;
    blast.AddComponent<vk::CameraImpulseSource>();
    // The impulse list is shared beyond this test, so it is emptied before the count and again at
    // the end.
    vk::impulse::ClearAll();
    Frame();
    fx.Explode();
    EXPECT_EQ(vk::impulse::ActiveCount(), 1);
    Frame();
    EXPECT_GT(near.Velocity().x, 0.0f);
    EXPECT_NEAR(near.Velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(far.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(masked.Velocity(), glm::vec3(0.0f));
    vk::impulse::ClearAll();
}

// Builds a soldier with Hips, and Spine and Leg below them, all kinematic as they are while
// animated. Three parts hang on the soldier itself, outside the hips. FindObjects runs last
// because it collects what exists at that moment.
class RagdollTest : public TweenWorld {
protected:
    static constexpr const char* kPart = "Test Helmet";

    RagdollTest() {
        vk::Physics::Install(engine);
        // The parts come from a registered template because detaching makes a loose copy from it;
        // a part without one stays on, as the Badge test shows.
        engine.RegisterTemplate(kPart, [](vk::GameObject& root) {
            root.AddComponent<vk::BoxCollider>();
            root.AddComponent<vk::Rigidbody>().SetKinematic(true);
            root.AddComponent<FXUtils>();
        });
        vk::GameObject& rig = Make("Soldier");
        // Away from the origin, so that a copy placed by local instead of world position would be
        // noticed.
        rig.transform().SetPosition({5.0f, 0.0f, 0.0f});
        animator = &rig.AddComponent<vk::Animator>();
        rigBuilder = &rig.AddComponent<vk::RigBuilder>();
        ragdoll = &rig.AddComponent<FXRagdoll>();
        ragdoll->rigBuilder = rigBuilder;
        vk::GameObject& hips = Make("Hips", &rig.transform());
        for (const char* name : {"Spine", "Leg"}) {
            vk::GameObject& bone = Make(name, &hips.transform());
            bone.AddComponent<vk::BoxCollider>().SetTrigger(true);
            bone.AddComponent<vk::Rigidbody>().SetKinematic(true);
            bone.AddComponent<vk::FixedJoint>();
        }
        // The hips get a body but no collider, so code that walks the bodies must allow for a
        // missing one.
        hips.AddComponent<vk::Rigidbody>().SetKinematic(true);
        ragdoll->rigRoot = &hips.transform();
        for (int i = 0; i < 3; ++i) {
            vk::GameObject* part = engine.Instantiate(kPart, &rig.transform());
            // Different heights, so a loose copy can be matched to the part it came from.
            part->transform().SetLocalPosition({0.0f, 1.0f + float(i), 0.0f});
            parts.push_back(part);
            ragdoll->detachableObjects.push_back(part);
        }
        ragdoll->FindObjects();
    }
    // Parts still on the soldier have a parent and are therefore not among the root objects; what
    // remains under this name has come loose.
    std::vector<vk::GameObject*> LooseCopies() const {
        std::vector<vk::GameObject*> out;
        for (vk::GameObject* o : engine.RootObjects())
            if (o->Name() == kPart && o->IsAlive()) out.push_back(o);
        return out;
    }

    vk::Animator* animator = nullptr;
    vk::RigBuilder* rigBuilder = nullptr;
    FXRagdoll* ragdoll = nullptr;
    std::vector<vk::GameObject*> parts;
};

TEST_F(RagdollTest, FindObjectsTakesTheBodiesBelowTheRootAndTheAnimator) {
    // Hips, Spine and Leg. The parts have bodies too, but they hang beside the hips and are not
    // taken.
    ASSERT_EQ(ragdoll->rigidbodies.size(), 3u);
    EXPECT_EQ(ragdoll->rigidbodies[0]->gameObject().Name(), "Hips");
    EXPECT_EQ(ragdoll->rigidbodies[1]->gameObject().Name(), "Spine");
    EXPECT_EQ(ragdoll->animator.Get(), animator);

    ragdoll->rigidbodies[2]->gameObject().SetActive(false);   // inactive bodies are left out
    ragdoll->FindObjects();
    // Two and not five: a second call replaces the list instead of adding to it.
    EXPECT_EQ(ragdoll->rigidbodies.size(), 2u);
}

TEST_F(RagdollTest, RagdollOnFreesTheBodiesAndDetachesPartsUpToAHiddenOne) {
    // Hidden before the switch, to show that the walk ends here and leaves the third part on.
    parts[1]->SetActive(false);
    ragdoll->SetEnableRagdoll(true);
    for (auto& body : ragdoll->rigidbodies) {
        EXPECT_FALSE(body->IsKinematic());
        if (auto* collider = body->GetComponent<vk::Collider>()) {
            EXPECT_FALSE(collider->IsTrigger());
        }
    }
    EXPECT_FALSE(animator->Enabled());
    EXPECT_FALSE(rigBuilder->Enabled());

    // The first part falls off; the walk stops at the hidden second one.
    auto copies = LooseCopies();
    ASSERT_EQ(copies.size(), 1u);
    ExpectVec(copies[0]->transform().Position(), parts[0]->transform().Position());
    // The template makes its body kinematic, so the copy must be freed for it to fall.
    EXPECT_FALSE(copies[0]->GetComponent<vk::Rigidbody>()->IsKinematic());
    EXPECT_EQ(copies[0]->GetComponent<FXUtils>(), nullptr);
    // The original is only hidden, which lets switching the ragdoll off show it again.
    EXPECT_FALSE(parts[0]->ActiveSelf());
    EXPECT_TRUE(parts[2]->ActiveSelf());

    ragdoll->SetEnableRagdoll(false);
    // All parts come back, including the second one, which was hidden before the ragdoll was
    // switched on.
    for (vk::GameObject* part : parts) EXPECT_TRUE(part->ActiveSelf());
    EXPECT_EQ(LooseCopies().size(), 1u);   // the loose copy stays
    EXPECT_TRUE(ragdoll->rigidbodies[0]->IsKinematic());
    EXPECT_TRUE(animator->Enabled());
}

TEST_F(RagdollTest, APartNotMadeFromATemplateStaysOnWithAnError) {
    vk::GameObject& badge = Make("Badge", parts[0]->transform().Parent());
    // Put first, so that a walk that stopped at it would leave no loose copies at all.
    ragdoll->detachableObjects.insert(ragdoll->detachableObjects.begin(), &badge);
    vk::LogCapture log;
    ragdoll->SetEnableRagdoll(true);
    EXPECT_TRUE(log.Contains("Badge"));
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(LooseCopies().size(), 3u);   // the walk goes on past it
}

TEST_F(RagdollTest, LayerByNameAndRemoveAll) {
    vk::Physics::SetLayerName(9, "Ragdoll");
    ragdoll->SetLayerName("Ragdoll");
    for (auto& body : ragdoll->rigidbodies) EXPECT_EQ(body->gameObject().Layer(), 9);
    {
        vk::LogCapture log;
        ragdoll->SetLayerName("Nowhere");
        EXPECT_TRUE(log.Contains("Nowhere"));
        // An unknown name is logged and the layer set before stays.
        EXPECT_EQ(ragdoll->rigidbodies[0]->gameObject().Layer(), 9);
    }

    ragdoll->RemoveAll();
    // Looked up afresh through the root, because the bodies that the list referred to have been
    // removed. The bone itself remains, without its physics components.
    vk::GameObject& spine = ragdoll->rigRoot->Find("Spine")->gameObject();
    EXPECT_EQ(spine.GetComponent<vk::Collider>(), nullptr);
    EXPECT_EQ(spine.GetComponent<vk::Joint>(), nullptr);
    EXPECT_EQ(spine.GetComponent<vk::Rigidbody>(), nullptr);
}

TEST_F(Effects, RandomRotationTurnsOnlyTheFlaggedAxesAtEveryEnable) {
    vk::GameObject& o = Make();
    // Inactive while the component is added, so that nothing is turned before the x flag is
    // cleared.
    o.SetActive(false);
    o.transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    auto& fx = o.AddComponent<FXRandomRotation>();
    fx.x = false;
    o.SetActive(true);
    const glm::vec3 first = o.transform().EulerAngles();
    o.SetActive(false);
    o.SetActive(true);
    const glm::vec3 second = o.transform().EulerAngles();
    EXPECT_NEAR(first.x, 30.0f, 1e-3f);
    EXPECT_NEAR(second.x, 30.0f, 1e-3f);
    // Compares one enable with the next, so it shows that a new angle is drawn each time and not
    // just once.
    EXPECT_NE(first.y, second.y);
    EXPECT_NE(first.z, second.z);
}

TEST_F(Effects, LineCircleClosesOnItselfAndRedrawsWhenChanged) {
    vk::GameObject& o = Make();
    auto& line = o.AddComponent<vk::LineRenderer>();
    o.AddComponent<FXLineRendererCircle>();
    auto& fx = *o.GetComponent<FXLineRendererCircle>();
    EXPECT_TRUE(line.loop);
    EXPECT_FALSE(line.useWorldSpace);
    EXPECT_FLOAT_EQ(line.widthMultiplier, 0.2f);
    // By default 40 points on a radius of 2, so 9 degrees apart: point 10 lies at 90 degrees, on
    // +z. The last stands at 351 degrees, and the loop flag closes the remaining gap without
    // repeating the first.
    ASSERT_EQ(line.PositionCount(), 40);
    ExpectVec(line.GetPosition(0), {2.0f, 0.0f, 0.0f});
    ExpectVec(line.GetPosition(10), {0.0f, 0.0f, 2.0f});
    ExpectVec(line.GetPosition(39), {2.0f * std::cos(0.05f * 3.14159265f), 0.0f, -2.0f * std::sin(0.05f * 3.14159265f)});

    fx.SetRadius(3.0f);
    // Read without a frame in between, so the setter itself redraws. Point 20 lies at 180 degrees.
    ExpectVec(line.GetPosition(20), {-3.0f, 0.0f, 0.0f});
    fx.SetVertexCount(0);
    EXPECT_EQ(line.PositionCount(), 0);
}

TEST_F(Effects, PlaybackSwitchBringsItsListsIntoTheStartStateAndStopsItselfOnce) {
    vk::GameObject& effect = Make("Effect");
    vk::GameObject& smoke = Make("Smoke", &effect.transform());
    auto& ps = smoke.AddComponent<vk::ParticleSystem>();
    auto& fx = effect.AddComponent<FXUtils>();
    fx.gameObjects.push_back(&smoke);
    fx.particleSystems.push_back(&ps);
    fx.startPlaying = false;
    // The first frame brings the lists into line with startPlaying: the object is hidden and the
    // emission is off.
    Frame();
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_FALSE(smoke.ActiveSelf());
    EXPECT_FALSE(ps.emission.enabled);

    fx.enableAutoEnable = true;
    fx.autoEnableTime = 0.5f;
    fx.enableAutoDestroy = true;
    fx.autoDestroyTime = 1.0f;
    fx.autoDestroyDelay = 0.5f;
    Run(0.5f);
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_TRUE(smoke.ActiveSelf());
    EXPECT_TRUE(ps.emission.enabled);
    // The switch clears itself once it has fired, so it starts the effect only once.
    EXPECT_FALSE(fx.enableAutoEnable);

    vk::Ref<vk::GameObject> ref(&effect);
    Run(0.5f);
    // Stopped 1.0 s after the fields were set and only 0.5 s after playing began, so this time
    // does not wait for the start of play.
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_FALSE(smoke.ActiveSelf());
    EXPECT_TRUE(ref);   // still waiting out the delay
    Run(0.5f);
    EXPECT_FALSE(ref);
}

TEST_F(Effects, MoverReachesItsTargetOnceByEachMoveType) {
    // Linear goes 1 * 0.5 units. Lerp closes 4 * 0.125, or half, of the remaining way each frame,
    // so four frames leave 2 / 16. For Bezier the speed counts whole ways per second: half the way
    // gives (1, 0.5, 0), with the raised point at (1, 1, 0).
    struct Case {
        FXMoveTo::MoveType type;
        float speed;
        glm::vec3 afterHalfSecond;
    };
    // From the origin to (2, 0, 0); the arc is raised by (0, 1, 0).
    for (Case c : {Case{FXMoveTo::MoveType::Linear, 1.0f, {0.5f, 0.0f, 0.0f}},
                   Case{FXMoveTo::MoveType::Lerp, 4.0f, {2.0f - 2.0f / 16.0f, 0.0f, 0.0f}},
                   Case{FXMoveTo::MoveType::Bezier, 1.0f, {1.0f, 0.5f, 0.0f}}}) {
        SCOPED_TRACE(int(c.type));
        vk::GameObject& o = Make();
        // Kept inactive until the fields and the listener are set, so the move starts with them in
        // place.
        o.SetActive(false);
        auto& fx = o.AddComponent<FXMoveTo>();
        fx.moveType = c.type;
        fx.linearSpeed = fx.lerpSpeed = fx.bezierSpeed = c.speed;
        fx.targetPos = {2.0f, 0.0f, 0.0f};
        int reached = 0;
        fx.onReachTarget.Add([&] { ++reached; });
        o.SetActive(true);
        Run(0.5f);
        ExpectVec(o.transform().Position(), c.afterHalfSecond);
        Run(3.0f);
        // Frames go on after the arrival, so this also shows that the mover does not report it
        // again.
        EXPECT_EQ(reached, 1);
        EXPECT_FALSE(fx.Enabled());
        // Arrival means being within the threshold, not exactly on the target.
        EXPECT_LE(glm::distance(o.transform().Position(), fx.targetPos), fx.threshold);
    }
}

TEST_F(Effects, MoverFollowsAMovingTargetAndScalesByTheWayDone) {
    vk::GameObject& target = Make("Target");
    target.transform().SetPosition({4.0f, 0.0f, 0.0f});
    vk::GameObject& o = Make();
    o.SetActive(false);
    auto& fx = o.AddComponent<FXMoveTo>();
    fx.target = &target.transform();
    fx.linearSpeed = 4.0f;
    fx.enableScaleCurve = true;
    fx.scaleCurve = Curve{{0.0f, 1.0f}, {1.0f, 0.0f}};
    o.SetActive(true);
    Run(0.5f);
    // 4 * 0.5 = 2 of the 4 units are done, and halfway the curve gives 0.5.
    ExpectVec(o.transform().LocalScale(), glm::vec3(0.5f));
    target.transform().SetPosition({4.0f, 3.0f, 0.0f});
    Run(0.5f);
    // From (2, 0, 0) the target is now about 3.6 units away. This half second covers 2 of them, so
    // the mover is still under way; the next one covers the rest.
    EXPECT_TRUE(fx.Enabled());
    Run(0.5f);
    EXPECT_FALSE(fx.Enabled());
    ExpectVec(o.transform().Position(), {4.0f, 3.0f, 0.0f}, 0.1f);
}

}  // namespace
}  // namespace tween_test
