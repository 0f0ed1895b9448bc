/*
 * Drives Animator on small figures built from game objects and checks the state it reports and the
 * local transforms it writes. Time and pose are separate steps: Play or CrossFade picks a state,
 * Advance moves its clock, ApplyPose writes the parts, and Engine::Frame does the lot for a frame.
 * Version counters on the transforms show whether a part was written at all, which values alone
 * cannot. Later tests compare a culled figure, or one that may reuse another's sampling, with a
 * twin that works by itself, and demand exactly equal results. A last group covers looping time,
 * and one test covers RigBuilder's aiming.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Clips.h"
#include "engine/anim/Rig.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace vk;

namespace {

// A little figure: root with a body and two legs, driven by a controller with the states the
// game plays.
class AnimatorTest : public ::testing::Test {
protected:
    // Idle is added first, which makes it the state the figure starts in and states[0] below. The
    // walk is a loop of 1 s with a 30 degree leg swing, and the fall lasts 0.5 s; the tests' times
    // are worked out from these lengths.
    void SetUp() override {
        ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState(0, "Idle", clips::Idle("Idle", "Body"));
        ctrl->AddState(0, "Walk", clips::WalkCycle("Walk", {"Body", "LegL", "LegR", "", ""}, 1.0f, 30.0f, 0.1f));
        ctrl->AddState(0, "Fall_forward", clips::FallForward("Fall_forward", "Body", 0.5f));
        AnimatorState& recoil = ctrl->AddState(0, "Recoil", clips::Recoil("Recoil", "Body", 0.2f, 0.2f));
        // Leaves with no condition once the normalised time reaches 1, the end of the clip, and
        // switches without a fade.
        recoil.transitions.push_back({"Idle", 0.0f, 1.0f, {}});
        ctrl->AddParameter("Shoot", AnimatorParameter::Type::Trigger);
        ctrl->AddParameter("Speed", AnimatorParameter::Type::Float);
        // The exit time of -1 means that the state need not reach any point first: as soon as
        // Speed is above 0.1, the next Advance leaves Idle.
        ctrl->layers[0].states[0].transitions.push_back(
            {"Walk", 0.0f, -1.0f, {{"Speed", AnimatorCondition::Mode::Greater, 0.1f}}});
        ctrl->layers[0].states[0].transitions.push_back({"Recoil", 0.0f, -1.0f, {{"Shoot"}}});

        root = &GameObject::Create("Figure");
        body = &GameObject::Create("Body", &root->transform());
        // The body's rest position, set before the controller is. Clips pose the part relative to
        // it, and it returns here when a state does not move it.
        body->transform().SetLocalPosition({0, 1, 0});
        legL = &GameObject::Create("LegL", &root->transform());
        GameObject::Create("LegR", &root->transform());
        anim = &root->AddComponent<Animator>();
        anim->SetController(ctrl);
    }

    // The current state of the base layer. During a cross-fade this is still the state being left.
    std::string Current() const { return anim->GetCurrentAnimatorStateInfo(0).name; }

    // Declared first, so it exists before SetUp creates any object and is destroyed after the
    // controller pointer is released. The raw pointers below own nothing.
    Engine engine;
    std::shared_ptr<AnimatorController> ctrl;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* legL = nullptr;
    Animator* anim = nullptr;
};

// No frame runs between Play and the checks: the new state must be readable straight after the
// call, at time 0 and without a transition.
TEST_F(AnimatorTest, StartsInDefaultStateAndPlayReadsAsNewStateAtOnce) {
    EXPECT_EQ(Current(), "Idle");
    anim->Play("Walk");
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
    LogCapture log;
    anim->Play("Dance");
    anim->CrossFade("Dance", 0.2f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(log.Count("no state \"Dance\""), 2);
}

// On the 1 s loop the normalised time equals the seconds played: 0.25, then 0.25 more at speed 2
// gives 0.75, and a time scale of 0 adds nothing.
TEST_F(AnimatorTest, NormalizedTimeFollowsFrameTimeSpeedAndTimeScale) {
    anim->Play("Walk");   // 1 s loop
    engine.Frame(0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4);
    anim->speed = 2.0f;
    engine.Frame(0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4);
    Time::SetTimeScale(0.0f);
    engine.Frame(0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4);
    // The time scale is static, so left at 0 it could stop the clock for tests that run later in
    // the same process.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, CrossFadeKeepsOldStateCurrentUntilTheFadeEnds) {
    anim->CrossFade("Walk", 0.2f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "Walk");
    anim->Advance(0.1f);
    EXPECT_EQ(Current(), "Idle");
    // The fade lasts 0.2 s and 0.1 + 0.15 = 0.25 s have now passed. Walk's own clock has run since
    // the fade began, not since it ended, hence 0.25 below.
    anim->Advance(0.15f);
    EXPECT_EQ(Current(), "Walk");
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4);
    // Play during a fade drops it.
    anim->CrossFade("Idle", 0.5f);
    anim->Play("Fall_forward");
    EXPECT_EQ(Current(), "Fall_forward");
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST_F(AnimatorTest, PosesPartsFromRestAndReturnsThemWhenAnotherStatePlays) {
    anim->Play("Walk");
    anim->Advance(0.25f);   // quarter stride: left leg fully forward
    anim->ApplyPose();
    EXPECT_NEAR(legL->transform().LocalEulerAngles().x, 30.0f, 0.5f);
    EXPECT_GT(body->transform().LocalPosition().y, 1.05f);

    // Idle has no curve for the legs, so the left leg must go back to its rest rotation and not
    // stay where the walk left it.
    anim->Play("Idle");
    anim->ApplyPose();
    EXPECT_NEAR(glm::length(glm::eulerAngles(legL->transform().LocalRotation())), 0.0f, 1e-4);
    EXPECT_NEAR(body->transform().LocalPosition().y, 1.0f, 1e-4);
}

TEST_F(AnimatorTest, OneShotClipHoldsItsEndPoseAndLoopWraps) {
    anim->Play("Fall_forward");
    // Four times the clip's length. The pose stops at the end of the fall, but the normalised time
    // is not clamped and goes on past 1.
    anim->Advance(2.0f);
    anim->ApplyPose();
    EXPECT_NEAR(body->transform().LocalEulerAngles().x, 90.0f, 0.5f);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    anim->Play("Walk");
    anim->Advance(1.25f);   // wraps to a quarter stride
    anim->ApplyPose();
    EXPECT_NEAR(legL->transform().LocalEulerAngles().x, 30.0f, 0.5f);
}

TEST_F(AnimatorTest, HeldPoseLeavesPartsUntouchedButPutsBackAPartMovedByHand) {
    anim->Play("Fall_forward");
    anim->Advance(2.0f);
    anim->ApplyPose();
    const glm::quat fallen = body->transform().LocalRotation();
    // Changes when the transform is written, so an equal value after the loop shows that the held
    // pose was recognised and not simply written again with the same numbers.
    const auto version = body->transform().WorldVersion();
    for (int i = 0; i < 3; ++i) {
        anim->Advance(0.1f);
        anim->ApplyPose();
    }
    EXPECT_EQ(body->transform().WorldVersion(), version);   // nothing was written
    // Someone else turns and moves the part: the animator still owns it.
    body->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    body->transform().SetLocalPosition({5, 5, 5});
    anim->Advance(0.1f);
    anim->ApplyPose();
    // The rotation comes from the clip's last pose and the position is the part's rest position;
    // both are restored, whichever of them was disturbed.
    EXPECT_EQ(body->transform().LocalRotation(), fallen);
    EXPECT_EQ(body->transform().LocalPosition(), glm::vec3(0, 1, 0));
}

// Other code writes a part while the animator holds its pose.
struct OutsideWrite {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(Transform&)> write;
};

class HeldPoseOutsideWrite : public AnimatorTest, public ::testing::WithParamInterface<OutsideWrite> {};

// Takes the full local pose of the fallen body as the reference, lets one of the listed writes
// disturb it, and expects the next ApplyPose to restore it exactly. The version checks add the
// other half: restoring one part must not touch a resting one, and must happen once, not on each
// later frame.
TEST_P(HeldPoseOutsideWrite, PutsBackThePartWrittenAndLeavesUnwrittenPartsAlone) {
    anim->Play("Fall_forward");
    anim->Advance(2.0f);
    anim->ApplyPose();
    Transform& part = body->transform();
    const glm::vec3 position = part.LocalPosition();
    const glm::quat rotation = part.LocalRotation();
    const glm::vec3 scale = part.LocalScale();
    anim->Advance(0.1f);
    anim->ApplyPose();   // the same pose again: held from here on

    GetParam().write(part);
    // Local versions are compared here, since they concern the part's own values and not those of
    // its parents.
    const auto restingLeg = legL->transform().LocalVersion();
    anim->Advance(0.1f);
    anim->ApplyPose();
    EXPECT_EQ(part.LocalPosition(), position);
    EXPECT_EQ(part.LocalRotation(), rotation);
    EXPECT_EQ(part.LocalScale(), scale);
    EXPECT_EQ(legL->transform().LocalVersion(), restingLeg);   // at rest and unwritten: not touched

    // Once put back, the held pose writes the part no more.
    const auto putBack = part.LocalVersion();
    anim->Advance(0.1f);
    anim->ApplyPose();
    EXPECT_EQ(part.LocalVersion(), putBack);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, HeldPoseOutsideWrite,
    ::testing::Values(OutsideWrite{"Moved", [](Transform& t) { t.SetLocalPosition({5, 5, 5}); }},
                      OutsideWrite{"Turned", [](Transform& t) { t.SetLocalRotation(glm::quat(1, 0, 0, 0)); }},
                      OutsideWrite{"TurnedInWorld", [](Transform& t) { t.Rotate({0, 45, 0}, Space::World); }},
                      OutsideWrite{"Scaled", [](Transform& t) { t.SetLocalScale({2, 2, 2}); }},
                      OutsideWrite{"WrittenWithItsOwnValues",
                                   [](Transform& t) {
                                       // Nothing changes in value, so the comparisons of position
                                       // and rotation cannot fail because of this row. It is there
                                       // for the version checks: after such a write the animator
                                       // must still settle and stop writing.
                                       t.SetLocalPosition(t.LocalPosition());
                                       t.SetLocalRotation(t.LocalRotation());
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// EulerToQuat has to give the same floats as multiplying all three turns, including those by 0
// degrees. For (30, 0, 0) the reference still multiplies by two turns that do nothing. The
// components are compared with ==, so a difference in the last bit fails while 0 and -0 count as
// equal.
TEST(EulerTest, TurnsByZeroDegreesAreLeftOutExactly) {
    // The reference product. Read from the right, it turns about z first, then x, then y;
    // quaternion products do not commute, so this order matters.
    auto full = [](const glm::vec3& d) {
        return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
    };
    for (glm::vec3 d : {glm::vec3(0), glm::vec3(30, 0, 0), glm::vec3(0, -45, 0), glm::vec3(0, 0, 12.5f),
                        glm::vec3(10, 20, 0), glm::vec3(-90, 0, 8), glm::vec3(1, 2, 3)}) {
        const glm::quat a = EulerToQuat(d), b = full(d);
        EXPECT_TRUE(a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z) << d.x << " " << d.y << " " << d.z;
    }
}

TEST_F(AnimatorTest, TransitionsByParameterTriggerAndExitTime) {
    anim->SetFloat("Speed", 0.5f);
    anim->Advance(0.01f);
    EXPECT_EQ(Current(), "Walk");

    anim->Play("Idle");
    // Speed goes back below the threshold of 0.1, otherwise the way to Walk would be open as well
    // and could be taken instead of Recoil.
    anim->SetFloat("Speed", 0.0f);
    anim->SetTrigger("Shoot");
    anim->Advance(0.01f);
    EXPECT_EQ(Current(), "Recoil");
    EXPECT_FALSE(anim->GetBool("Shoot"));   // the trigger is used up
    // Recoil is 0.2 s long: after 0.1 s it is halfway, and with the 0.11 s below it is past its
    // end, where the exit time of 1 sends it to Idle.
    anim->Advance(0.1f);
    EXPECT_EQ(Current(), "Recoil");
    anim->Advance(0.11f);                    // past its end: back to Idle
    EXPECT_EQ(Current(), "Idle");
}

// Play had moved the figure to the fall. Switching the object off and on drops that, and Idle is
// current again at once, before another frame runs.
TEST_F(AnimatorTest, ReactivatedObjectStartsOverInItsDefaultState) {
    engine.Frame(0.02f);
    anim->Play("Fall_forward");
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Current(), "Idle");
}

// While a clip plays, a part it leaves at rest is not read each frame; still, a write to it by
// anyone else is put back at once, also once the part has been moved out of the figure.
struct RestingPartWrite {
    const char* name;
    // Runs once before the knee is displaced. It may change where the knee hangs in the hierarchy,
    // which must not make the animator lose sight of it.
    std::function<void(Transform& part, GameObject& root)> write;
};

class RestingPartOutsideWrite : public AnimatorTest, public ::testing::WithParamInterface<RestingPartWrite> {};

TEST_P(RestingPartOutsideWrite, IsPutBackAtOnce) {
    GameObject& knee = GameObject::Create("Knee", &legL->transform());
    // Works on a copy, so the fixture's controller keeps its states. Kneel is never played; its
    // curve for LegL/Knee is what makes the knee one of the animator's parts, and so one that is
    // put back.
    auto deep = std::make_shared<AnimatorController>(*ctrl);
    deep->AddState(0, "Kneel", AnimationClip{"Kneel", 1.0f, true, {{"LegL/Knee", AnimProperty::Rotation, {{0, {20, 0, 0}}, {1, {40, 0, 0}}}}}});
    anim->SetController(deep);
    anim->Play("Idle");   // moves the body alone: the legs and the knee rest
    // Several frames let the animator settle with the knee at rest before anything disturbs it.
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    const glm::vec3 rest = knee.transform().LocalPosition();
    GetParam().write(knee.transform(), *root);
    knee.transform().SetLocalPosition({0, 7, 0});
    engine.Frame(0.1f);
    EXPECT_EQ(knee.transform().LocalPosition(), rest);
    // A second write shows that putting the part back did not end the watch on it.
    knee.transform().SetLocalPosition({0, 9, 0});
    engine.Frame(0.1f);
    EXPECT_EQ(knee.transform().LocalPosition(), rest);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, RestingPartOutsideWrite,
    ::testing::Values(RestingPartWrite{"InPlace", [](Transform&, GameObject&) {}},
                      RestingPartWrite{"MovedOutOfTheFigure",
                                       [](Transform& part, GameObject&) { part.SetParent(nullptr, false); }},
                      RestingPartWrite{"MovedUnderAnotherPart",
                                       [](Transform& part, GameObject& root) {
                                           part.SetParent(root.transform().Find("Body"), false);
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// A part destroyed on its own: the figure goes on walking, and whatever is made in the memory the
// part had is none of the animator's business.
TEST_F(AnimatorTest, APartDestroyedOnItsOwnIsLeftAloneOnceGone) {
    anim->Play("Walk");
    engine.Frame(0.13f);
    // The leg is still there after this call and goes at the end of the next frame, so that frame
    // still runs with it.
    engine.Destroy(legL);
    engine.Frame(0.13f);   // the leg goes at the end of this frame
    // Eight new objects make it likely that one gets the memory the leg had. If the animator still
    // wrote through its old pointer, that object's version would change.
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i) made.push_back(&GameObject::Create("Newcomer"));
    std::vector<unsigned long long> versions;
    for (GameObject* o : made) versions.push_back(o->transform().LocalVersion());
    const glm::vec3 bodyBefore = body->transform().LocalPosition();
    engine.Frame(0.13f);
    EXPECT_NE(body->transform().LocalPosition(), bodyBefore);   // still walking
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->transform().LocalVersion(), versions[i]);
}

// At a weight of 0.5 the 40 degree lean shows as 20 degrees, and at 0 the base layer's pose is
// left unchanged. The lean has a single key, so it is the same at any time.
TEST_F(AnimatorTest, UpperLayerBlendsOverBaseByItsWeight) {
    auto two = std::make_shared<AnimatorController>(*ctrl);
    AnimationClip lean{"Lean", 1.0f, true, {{"Body", AnimProperty::Rotation, {{0, {0, 0, 40}}}}}};
    two->AddState(1, "Lean", lean);
    two->layers[1].weight = 0.5f;
    anim->SetController(two);
    anim->ApplyPose();
    EXPECT_NEAR(body->transform().LocalEulerAngles().z, 20.0f, 0.5f);
    anim->SetLayerWeight(1, 0.0f);
    anim->ApplyPose();
    EXPECT_NEAR(body->transform().LocalEulerAngles().z, 0.0f, 0.5f);
}

// A culled animator next to a twin that always writes its pose: both play the same states at the
// same times, one out of every camera's sight, until it walks into view.
class CulledAnimatorTest : public AnimatorTest {
protected:
    // The camera stands 10 up and 10 back, pitched 45 degrees down, so the origin is in the middle
    // of its view. Only the fixture's own animator is set to be culled; the twin keeps the default
    // mode and serves as the reference. The culling radius of 2 is small next to the 80 units by
    // which the tests move the figure out of sight.
    void SetUp() override {
        AnimatorTest::SetUp();
        Input::SetScreenSize({540, 960});
        GameObject& eye = GameObject::Create("Camera");
        eye.transform().SetPosition({0, 10, -10});
        eye.transform().SetEulerAngles({45, 0, 0});   // looking down at the origin
        camera = &eye.AddComponent<Camera>();

        twin = &GameObject::Create("Twin");
        GameObject::Create("Body", &twin->transform()).transform().SetLocalPosition({0, 1, 0});
        twinLeg = &GameObject::Create("LegL", &twin->transform());
        GameObject::Create("LegR", &twin->transform());
        twinAnim = &twin->AddComponent<Animator>();
        twinAnim->SetController(ctrl);
        anim->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
        anim->cullingRadius = 2.0f;
    }
    // Both must be given the same state at the same moment, or their clocks drift apart and the
    // comparison means nothing.
    void Play(const char* state) {
        anim->Play(state);
        twinAnim->Play(state);
    }
    // The culled figure's parts stand as the twin's, bit for bit.
    void ExpectPosedAsTheTwin(const char* when) {
        EXPECT_EQ(legL->transform().LocalRotation(), twinLeg->transform().LocalRotation()) << when;
        EXPECT_EQ(body->transform().LocalPosition(), twin->transform().Find("Body")->LocalPosition()) << when;
    }

    Camera* camera = nullptr;
    GameObject* twin = nullptr;
    GameObject* twinLeg = nullptr;
    Animator* twinAnim = nullptr;
};

TEST_F(CulledAnimatorTest, WritesNoPoseOutOfSightAndTheRightOneOnceSeenAgain) {
    Play("Walk");
    engine.Frame(0.1f);
    ExpectPosedAsTheTwin("in sight");

    root->transform().SetPosition({80, 0, 0});
    // Read after the root has moved. Moving the root leaves the leg's local version alone, so a
    // change later on can only come from a pose being written.
    const auto version = legL->transform().LocalVersion();
    const glm::quat held = legL->transform().LocalRotation();
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    EXPECT_EQ(legL->transform().LocalVersion(), version) << "a part was written out of sight";
    EXPECT_EQ(legL->transform().LocalRotation(), held);
    // Guards against an empty result: if the walk happened to hold the leg still, the checks above
    // would pass without any culling.
    EXPECT_NE(twinLeg->transform().LocalRotation(), held) << "the walk moves the leg";
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime,
                    twinAnim->GetCurrentAnimatorStateInfo(0).normalizedTime) << "its time goes on";

    root->transform().SetPosition({0, 0, 0});
    // A single frame is enough. The clock ran on unseen, so the pose is the one for the full time
    // played, not a continuation of the pose held.
    engine.Frame(0.1f);
    ExpectPosedAsTheTwin("back in sight");
}

TEST_F(CulledAnimatorTest, CatchUpWritesThePoseTheLastFrameLeftUnwrittenEvenAfterAPlay) {
    root->transform().SetPosition({80, 0, 0});
    Play("Walk");
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    // Writes the pose on demand although the figure is still out of sight, for code that needs to
    // read a part between frames.
    anim->CatchUp();
    ExpectPosedAsTheTwin("caught up");

    // Between frames the game plays another state and reads a part: it stands as the last frame
    // showed it, as the twin's does, not in the new state.
    engine.Frame(0.1f);
    Play("Idle");
    anim->CatchUp();
    ExpectPosedAsTheTwin("caught up after a Play");
    // Idle would leave the leg at rest, so an angle above 1 degree proves that the pose is the
    // walk's and that the Play did not leak into it.
    EXPECT_GT(std::abs(legL->transform().LocalEulerAngles().x), 1.0f) << "still mid-stride";

    // Once written, a second CatchUp leaves the parts alone.
    const auto version = legL->transform().LocalVersion();
    anim->CatchUp();
    EXPECT_EQ(legL->transform().LocalVersion(), version);
}

TEST_F(CulledAnimatorTest, WithoutACameraNothingIsSeenAndAnAnimatorNotCulledStillPoses) {
    camera->SetEnabled(false);
    Play("Walk");
    const auto version = legL->transform().LocalVersion();
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    EXPECT_EQ(legL->transform().LocalVersion(), version);
    EXPECT_NE(twinLeg->transform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "the twin always poses";
    // The change of mode writes nothing by itself; the pose arrives with the next frame, at the
    // time the twin has reached.
    anim->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    engine.Frame(0.1f);
    ExpectPosedAsTheTwin("no longer culled");
}

// The turret starts out facing +z and the target lies on +x. Disabled, the rig leaves it alone;
// enabled, a weight of 1 turns it all the way within one frame.
TEST(RigBuilderTest, AimsPartAtTargetOnlyWhileEnabled) {
    Engine engine;
    GameObject& turret = GameObject::Create("Turret");
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition({10, 0, 0});
    RigBuilder& rig = turret.AddComponent<RigBuilder>();
    rig.aims.push_back({&turret, &target, 1.0f});
    rig.SetEnabled(false);
    engine.Frame(0.02f);
    EXPECT_NEAR(turret.transform().Forward().z, 1.0f, 1e-4);
    rig.SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_NEAR(turret.transform().Forward().x, 1.0f, 1e-4);
}

// --- one sampling for a crowd ----------------------------------------------------------------

void WalkAThird(Animator& a) {
    // Starts at 0.3 of the loop and adds 0.05 s, so on the 1 s walk the pose is the one at 0.35.
    a.Play("Walk", 0, 0.3f);
    a.Advance(0.05f);
}

// What a second figure plays, next to the fixture's figure walking a third of a stride in.
struct SharingCase {
    const char* name;
    std::function<void(Animator&)> play;
    float bodyRestY = 1.0f;        // the second figure's body part at rest
    // Says whether the second figure should end up exactly like the first. It tells a rightly
    // shared pose from one taken by a figure whose state, time or rest pose differs.
    bool sameAsFirst = false;      // the same parts' pose as the first figure
};

// Lets a failing case print as its name; without it GoogleTest would show the raw bytes of the
// struct.
void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.name; }

class SharedSampling : public AnimatorTest, public ::testing::WithParamInterface<SharingCase> {
protected:
    // A figure like the fixture's; its parts' local poses, in order.
    struct Figure {
        Animator* anim = nullptr;
        std::vector<Transform*> parts;
        std::vector<glm::vec3> Positions() const {
            std::vector<glm::vec3> v;
            for (Transform* t : parts) v.push_back(t->LocalPosition());
            return v;
        }
        std::vector<glm::quat> Rotations() const {
            std::vector<glm::quat> v;
            for (Transform* t : parts) v.push_back(t->LocalRotation());
            return v;
        }
    };
    // Builds the same hierarchy as the fixture. The body's rest height is set before the
    // controller, so that the animator takes it as the rest pose.
    Figure Make(std::shared_ptr<const AnimatorController> c, float bodyRestY) {
        GameObject& r = GameObject::Create("Figure");
        Figure f;
        for (const char* name : {"Body", "LegL", "LegR"}) f.parts.push_back(&GameObject::Create(name, &r.transform()).transform());
        f.parts[0]->SetLocalPosition({0, bodyRestY, 0});
        f.anim = &r.AddComponent<Animator>();
        f.anim->SetController(std::move(c));
        return f;
    }
    // The parts are in the same order as in Make, because poses are compared entry by entry.
    Figure First() { return Figure{anim, {&body->transform(), &legL->transform(), root->transform().Find("LegR")}}; }
};

// Three figures are posed with no frame in between: the fixture's, a second one on the same
// controller, which may reuse the first's sampling, and one that cannot. The second must equal the
// third in all cases, so sharing may save work but never show in the result.
TEST_P(SharedSampling, ASecondFigurePosesAsIfItSampledItsClipsAlone) {
    const SharingCase& c = GetParam();
    WalkAThird(*anim);
    anim->ApplyPose();   // samples, and offers its pose to the others this frame
    Figure second = Make(ctrl, c.bodyRestY);
    c.play(*second.anim);
    second.anim->ApplyPose();
    // The same figure on a copy of the controller: nothing to share, its clips sampled afresh.
    Figure alone = Make(std::make_shared<AnimatorController>(*ctrl), c.bodyRestY);
    c.play(*alone.anim);
    alone.anim->ApplyPose();

    EXPECT_EQ(second.Positions(), alone.Positions());
    EXPECT_EQ(second.Rotations(), alone.Rotations());
    const Figure first = First();
    // Compares two truth values: the poses must match in the one case marked as the same and
    // differ in the others, such as the body resting at 1.5 instead of 1.
    EXPECT_EQ(second.Positions() == first.Positions() && second.Rotations() == first.Rotations(), c.sameAsFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedSampling,
    ::testing::Values(
        SharingCase{"SameStateAndTime", [](Animator& a) { WalkAThird(a); }, 1.0f, true},
        SharingCase{"SameStateLaterTime",
                    [](Animator& a) {
                        WalkAThird(a);
                        a.Advance(0.01f);
                    }},
        SharingCase{"OtherState", [](Animator& a) { a.Play("Fall_forward", 0, 0.3f); }},
        SharingCase{"SameTimeOtherRestPose", [](Animator& a) { WalkAThird(a); }, 1.5f, false},
        SharingCase{"FadingIntoAnotherState",
                    [](Animator& a) {
                        WalkAThird(a);
                        a.CrossFade("Idle", 0.2f);
                        // A quarter of the way through the 0.2 s fade, so the pose is a blend of
                        // the two states and not the walk's alone.
                        a.Advance(0.05f);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, FiguresOfTheSameStateAndTimeEachWriteTheirOwnParts) {
    // Two figures walking in step: the second takes the first's sampling, and each moves only
    // its own parts, also on the following frames.
    GameObject& other = GameObject::Create("Figure2");
    GameObject& otherBody = GameObject::Create("Body", &other.transform());
    otherBody.transform().SetLocalPosition({0, 1, 0});
    auto& otherAnim = other.AddComponent<Animator>();
    otherAnim.SetController(ctrl);
    anim->Play("Walk");
    otherAnim.Play("Walk");
    for (int frame = 0; frame < 5; ++frame) {
        engine.Frame(0.07f);
        EXPECT_EQ(otherBody.transform().LocalPosition(), body->transform().LocalPosition()) << frame;
        EXPECT_EQ(otherBody.transform().LocalRotation(), body->transform().LocalRotation()) << frame;
    }
    EXPECT_NE(body->transform().LocalPosition(), glm::vec3(0, 1, 0)) << "the walk moves the body";
    // The clocks part here: after five frames both stand at 0.35 s, and the next one takes the
    // fixture's figure to 0.42 s and the other to 0.49 s.
    otherAnim.speed = 2.0f;
    engine.Frame(0.07f);
    EXPECT_NE(otherBody.transform().LocalPosition(), body->transform().LocalPosition()) << "out of step";
}

// --- looping time and a crowd's sharing ---------------------------------------------------------

// A root with a body and a left leg, walking on a controller of its own.
struct Walker {
    Animator* anim = nullptr;
    Transform* body = nullptr;
    Transform* leg = nullptr;
    // Needs a live Engine, like the fixtures. The returned pointers refer to objects that Walker
    // does not own.
    static Walker Make(std::shared_ptr<const AnimatorController> c) {
        GameObject& root = GameObject::Create("Walker");
        Walker w;
        w.body = &GameObject::Create("Body", &root.transform()).transform();
        w.body->SetLocalPosition({0, 1, 0});
        w.leg = &GameObject::Create("LegL", &root.transform()).transform();
        w.anim = &root.AddComponent<Animator>();
        w.anim->SetController(std::move(c));
        return w;
    }
};

// Gives a new controller on each call, so two walkers share samplings only when they are handed
// the same one.
std::shared_ptr<AnimatorController> WalkController(float stride) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(0, "Walk", clips::WalkCycle("Walk", {"Body", "LegL", "", "", ""}, stride, 30.0f, 0.1f));
    return c;
}

struct LoopTimeCase {
    const char* name;
    float stride;    // the clip's length, seconds
    float speed;     // the animator's
    float seconds;   // played
};

void PrintTo(const LoopTimeCase& c, std::ostream* os) { *os << c.name; }

class LoopTime : public ::testing::TestWithParam<LoopTimeCase> {
protected:
    Engine engine;
};

TEST_P(LoopTime, PosesAtTheRemainderOfItsTimeByTheClipLength) {
    const LoopTimeCase& c = GetParam();
    Walker played = Walker::Make(WalkController(c.stride));
    played.anim->speed = c.speed;
    played.anim->Play("Walk");
    played.anim->Advance(c.seconds);
    played.anim->ApplyPose();
    // The same walk started at the wrapped time (a first loop needs no wrapping).
    float wrapped = std::fmod(c.seconds * c.speed, c.stride);
    // fmod keeps the sign of its first argument. Played backwards, 3.3 s at speed -1 on a 0.5 s
    // stride leaves -0.3, which becomes 0.2.
    if (wrapped < 0.0f) wrapped += c.stride;
    Walker first = Walker::Make(WalkController(c.stride));
    first.anim->Play("Walk");
    first.anim->Advance(wrapped);
    first.anim->ApplyPose();
    EXPECT_EQ(played.leg->LocalRotation(), first.leg->LocalRotation());
    EXPECT_EQ(played.body->LocalPosition(), first.body->LocalPosition());
    EXPECT_NE(first.leg->LocalRotation(), glm::quat(1, 0, 0, 0)) << "a time the leg is swung at";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopTime,
    ::testing::Values(LoopTimeCase{"WithinTheFirstLoop", 0.7f, 1.0f, 0.3f},
                      LoopTimeCase{"JustPastOneLoop", 0.7f, 1.0f, 0.7f + 0.1f},
                      LoopTimeCase{"NearAWholeNumberOfLoops", 0.7f, 1.0f, 3.0f * 0.7f + 1e-6f},
                      LoopTimeCase{"ALittleUnderAWholeNumberOfLoops", 0.7f, 1.0f, 3.0f * 0.7f - 2e-6f},
                      LoopTimeCase{"ManyLoops", 0.45f, 1.0f, 123.456f},
                      LoopTimeCase{"AFarTime", 0.45f, 1.0f, 98765.4f},
                      LoopTimeCase{"Backwards", 0.5f, -1.0f, 3.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SharedSamplingCrowdTest, EachOfACrowdInAndOutOfStepPosesAsIfItSampledAlone) {
    // More poses in one frame than the table of shared poses starts with, some figures in step
    // with others: each takes only a pose of its own inputs.
    Engine engine;
    auto shared = WalkController(0.7f);
    std::vector<Walker> crowd, alone;
    for (int i = 0; i < 120; ++i) {
        // The crowd uses one controller and may share, while its partner on the next line gets a
        // controller of its own and cannot.
        crowd.push_back(Walker::Make(shared));
        alone.push_back(Walker::Make(WalkController(0.7f)));
        // Gives 90 different starting points, so figure 90 starts at 0 like figure 0, and figure
        // 119 starts like figure 29.
        const float at = float(i % 90) / 90.0f;   // the last 30 in step with the first 30
        crowd.back().anim->Play("Walk", 0, at);
        alone.back().anim->Play("Walk", 0, at);
    }
    for (int frame = 0; frame < 3; ++frame) {
        engine.Frame(1.0f / 60.0f);
        for (size_t i = 0; i < crowd.size(); ++i) {
            // ASSERT ends the test at the first figure that differs, so one bad sharing does not
            // fill the output with a message per walker.
            ASSERT_EQ(crowd[i].leg->LocalRotation(), alone[i].leg->LocalRotation()) << i << " at frame " << frame;
            ASSERT_EQ(crowd[i].body->LocalPosition(), alone[i].body->LocalPosition()) << i << " at frame " << frame;
        }
    }
    // Two neighbours start 1/90 of a loop apart and must look different, or the comparisons above
    // would also pass with one pose for all.
    EXPECT_NE(crowd[1].leg->LocalRotation(), crowd[2].leg->LocalRotation()) << "out of step";
}

}  // namespace
