// What sets each interface tween apart: its target, origin, flags and completions.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "TweenWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tween/TweenActive.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenColor.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenRotation.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenSize.h"

namespace tween_test {
namespace {

using namespace game;
using Start = Tweenable::StartStateType;

// Takes the curve out and gives both directions one duration, so a value at a given moment can be
// worked out by hand: half a second into a one second tween is exactly halfway between the two
// ends.
template <class T>
void Linear(T& t, float seconds = 1.0f) {
    t.easeIn = t.easeOut = vk::Ease::Linear;
    t.timeIn = t.timeOut = seconds;
}

// Compares axis by axis, so a failure names the axis that is off. The tolerance of 0.001 leaves
// room for rounding when positions and angles pass through the transform.
void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

using InterfaceTweens = TweenWorld;

// Each row puts two neighbours of the order on one object, so together the rows pin the whole
// chain. The last row has scene text alone, to show that it is reached when nothing comes before
// it.
TEST_F(InterfaceTweens, AlphaWritesTheFirstTargetInItsOrder) {
    // Canvas group before image before canvas text before scene text; colours keep red, green
    // and blue.
    struct Case {
        const char* name;
        bool group, image, text, worldText;
    };
    const vk::Color grey{0.2f, 0.4f, 0.6f, 1.0f};
    for (Case c : {Case{"group and image", true, true, false, false}, Case{"image and text", false, true, true, false},
                   Case{"text and scene text", false, false, true, true}, Case{"scene text", false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        vk::GameObject& o = Make();
        auto* group = c.group ? &o.AddComponent<vk::CanvasGroup>() : nullptr;
        auto* image = c.image ? &o.AddComponent<vk::Image>() : nullptr;
        auto* text = c.text ? &o.AddComponent<vk::Text>() : nullptr;
        auto* world = c.worldText ? &o.AddComponent<vk::WorldText>() : nullptr;
        // The casts give the braced list a single element type. A null pointer stays null through
        // them, so the check in the loop is enough for rows without an image or text.
        for (vk::Graphic* g : {static_cast<vk::Graphic*>(image), static_cast<vk::Graphic*>(text)})
            if (g) g->color = grey;
        if (world) world->color = grey;
        auto& t = o.AddComponent<TweenAlpha>();
        t.SetValue(0.25f);
        // Repeats the expected order as a chain of choices. A canvas group has a plain alpha and
        // no colour, so there the pointer stays null and must not be read; the branch below takes
        // care of that.
        const vk::Color* written = group ? nullptr : image ? &image->color : text ? &text->color : &world->color;
        if (group) {
            EXPECT_FLOAT_EQ(group->alpha, 0.25f);
        } else {
            // Starting from grey with alpha 1, only the last component may differ. A tween that
            // wrote a whole colour would lose 0.2, 0.4 and 0.6.
            EXPECT_EQ(*written, vk::Color(0.2f, 0.4f, 0.6f, 0.25f));
        }
        // Only the first target is written.
        if (group && image) {
            EXPECT_FLOAT_EQ(image->color.a, 1.0f);
        }
        if (image && text) {
            EXPECT_FLOAT_EQ(text->color.a, 1.0f);
        }
        if (text && world) {
            EXPECT_FLOAT_EQ(world->color.a, 1.0f);
        }
    }
}

// The origin is captured while the component is added, so the image needs its alpha of 0.5 before
// that. The value 1 then gives 1 * 0.5 = 0.5; an origin read at the write would give 0.9.
TEST_F(InterfaceTweens, AlphaMultiplierScalesTheAlphaTheTargetHadWhenMade) {
    vk::GameObject& o = Make();
    o.AddComponent<vk::Image>().color.a = 0.5f;
    auto& t = o.AddComponent<TweenAlpha>();
    t.multiplier = true;
    o.GetComponent<vk::Image>()->color.a = 0.9f;   // later changes do not move the origin
    t.SetValue(1.0f);
    EXPECT_FLOAT_EQ(o.GetComponent<vk::Image>()->color.a, 0.5f);
}

// A missing target must not hold back the timing: the state still changes and the completion
// fires. Comparing the whole list also catches a completion that fires twice.
TEST_F(InterfaceTweens, AlphaWithoutTargetStillRunsAndCompletes) {
    auto& t = Make().AddComponent<TweenAlpha>();
    t.onInComplete.Add([this] { events.push_back("in"); });
    t.In();
    Run(1.0f);
    EXPECT_TRUE(t.State());
    EXPECT_EQ(events, std::vector<std::string>{"in"});
}

// The alpha is changed halfway through because a tween that merely restored the alpha it found at
// the start would end at 0.3. With the flag on, 0.7 survives the remaining frames; with it off,
// the tween overwrites it with 1.
TEST_F(InterfaceTweens, ColorWithIgnoreAlphaLeavesTheAlphaToOthers) {
    for (bool ignoreAlpha : {true, false}) {
        SCOPED_TRACE(ignoreAlpha);
        vk::GameObject& o = Make();
        auto& image = o.AddComponent<vk::Image>();
        image.color = {0.0f, 0.0f, 0.0f, 0.3f};
        auto& t = o.AddComponent<TweenColor>();
        Linear(t);
        t.ignoreAlpha = ignoreAlpha;
        t.valueOut = {0.0f, 0.0f, 0.0f, 0.0f};
        t.valueIn = {1.0f, 0.5f, 0.25f, 1.0f};
        t.In();
        Run(0.5f);
        image.color.a = 0.7f;   // set by something else meanwhile
        Run(0.5f);
        EXPECT_EQ(image.color, ignoreAlpha ? vk::Color(1.0f, 0.5f, 0.25f, 0.7f) : t.valueIn);
    }
}

// The order is the reverse of the alpha tween's, which takes an image before canvas text. The
// default out colour is mid grey, so the untouched image is easy to tell apart by its white.
TEST_F(InterfaceTweens, ColorPrefersTheCanvasTextOverTheImage) {
    vk::GameObject& o = Make();
    auto& image = o.AddComponent<vk::Image>();
    auto& text = o.AddComponent<vk::Text>();
    auto& t = o.AddComponent<TweenColor>();
    t.SetValueOut();
    EXPECT_EQ(text.color, vk::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(image.color, vk::Color(1.0f));
}

// Origin (1, 2, 3) plus the in value gives 11 and 12, while the disabled z keeps whatever the
// transform holds. Moving the object to (5, 5, 5) afterwards shows both rules: x and y still count
// from the old origin, and z stays at the new 5.
TEST_F(InterfaceTweens, RelativePositionKeepsTheOriginReadWhenMade) {
    vk::GameObject& o = Make();
    o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto& t = o.AddComponent<TweenPosition>();
    Linear(t, 0.5f);
    t.relative = true;
    t.z = false;
    t.valueIn = {10.0f, 10.0f, 10.0f};
    t.In();
    Run(0.5f);
    ExpectVec(o.transform().LocalPosition(), {11.0f, 12.0f, 3.0f});

    o.transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
    t.Out();   // snaps to origin + in value, then goes to origin + out value
    ExpectVec(o.transform().LocalPosition(), {11.0f, 12.0f, 5.0f});
    Run(0.5f);
    ExpectVec(o.transform().LocalPosition(), {1.0f, 2.0f, 5.0f});
}

// With a rect transform present, the anchored position is both origin and target, even with local
// switched off: (4, 5) + (10, 20) = (14, 25). It has two axes, so the 30 for z goes nowhere and
// the local position stays as set.
TEST_F(InterfaceTweens, PositionOfAnInterfaceElementIsItsAnchoredPosition) {
    vk::GameObject& o = Make();
    auto& rt = o.AddComponent<vk::RectTransform>();
    rt.anchoredPosition = {4.0f, 5.0f};
    o.transform().SetLocalPosition({7.0f, 8.0f, 9.0f});
    auto& t = o.AddComponent<TweenPosition>();
    t.local = false;
    t.relative = true;
    t.valueIn = {10.0f, 20.0f, 30.0f};
    t.ForceSetState(true);
    EXPECT_EQ(rt.anchoredPosition, glm::vec2(14.0f, 25.0f));
    ExpectVec(o.transform().LocalPosition(), {7.0f, 8.0f, 9.0f});
}

// The parent's offset of 100 separates the two spaces. Written as a local position, the same value
// would put the child at world x 101 instead of 1.
TEST_F(InterfaceTweens, WorldPositionWhenNotLocal) {
    vk::GameObject& parent = Make("Parent");
    parent.transform().SetPosition({100.0f, 0.0f, 0.0f});
    vk::GameObject& o = Make("Child", &parent.transform());
    auto& t = o.AddComponent<TweenPosition>();
    t.local = false;
    t.valueIn = {1.0f, 2.0f, 3.0f};
    t.ForceSetState(true);
    ExpectVec(o.transform().Position(), {1.0f, 2.0f, 3.0f});
}

// Halfway from 350 to 10 is 180 when the numbers are blended directly. Blending along the shortest
// arc would pass through 0 instead, so replacing this with a quaternion blend would change the
// motion.
TEST_F(InterfaceTweens, RotationTweensTheAnglesAsPlainNumbers) {
    vk::GameObject& o = Make();
    o.transform().SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
    auto& t = o.AddComponent<TweenRotation>();
    Linear(t);
    t.x = t.z = false;
    t.startState = false;
    t.valueOut = {0.0f, 350.0f, 0.0f};
    t.valueIn = {0.0f, 10.0f, 0.0f};
    Frame();   // the start state: the out angle
    EXPECT_NEAR(o.transform().LocalEulerAngles().y, 350.0f, 1e-2f);
    t.In();
    Run(0.5f);
    ExpectVec(o.transform().LocalEulerAngles(), {0.0f, 180.0f, 20.0f});   // back through 180, z kept
}

// Unlike the size tween below, an early state write does not cancel the start state here. The out
// angle of 90 about y keeps the two ends apart, so zero angles can only mean the in end.
TEST_F(InterfaceTweens, RotationStartStateAppliesEvenAfterAWrite) {
    vk::GameObject& o = Make();
    o.transform().SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    auto& t = o.AddComponent<TweenRotation>();
    t.valueOut = {0.0f, 90.0f, 0.0f};
    t.SetState(false);   // no latch: the first frame still applies the in angles
    Frame();
    EXPECT_TRUE(t.State());
    ExpectVec(o.transform().LocalEulerAngles(), {0.0f, 0.0f, 0.0f});
}

// The default in value has z 0, not 1. Code that relies on the defaults flattens the object unless
// it turns z off or sets the value.
TEST_F(InterfaceTweens, ADefaultScaleGoingInReachesFlatZ) {
    auto& t = Make().AddComponent<TweenScale>();
    t.timeIn = 0.5f;
    t.In();
    Run(0.5f);
    ExpectVec(t.transform().LocalScale(), {1.0f, 1.0f, 0.0f});
}

// ForceSetState changes the state but leaves the running tween alone. The scale therefore still
// arrives at the in value while the state says out, and the completion does not bring the two back
// together.
TEST_F(InterfaceTweens, ScaleCompletionsLeaveTheState) {
    auto& t = Make().AddComponent<TweenScale>();
    t.timeIn = 0.5f;
    t.In();
    t.ForceSetState(false);
    Run(0.5f);
    EXPECT_FALSE(t.State());   // a kind that writes its state here would read true
    ExpectVec(t.transform().LocalScale(), {1.0f, 1.0f, 0.0f});
}

// The row counts child scale in its widths, so halving the first child's x scale has to pull the
// second one 50 to the left.
TEST_F(InterfaceTweens, ScaleInAHorizontalRowRelaysTheRowInTheSameFrame) {
    vk::GameObject& row = Make("Row");
    row.AddComponent<vk::RectTransform>().sizeDelta = {400.0f, 100.0f};
    auto& layout = row.AddComponent<vk::HorizontalLayoutGroup>();
    layout.childScaleWidth = true;
    vk::GameObject& first = Make("First", &row.transform());
    first.AddComponent<vk::RectTransform>();
    vk::GameObject& second = Make("Second", &row.transform());
    auto& secondRect = second.AddComponent<vk::RectTransform>();
    auto& t = first.AddComponent<TweenScale>();
    t.y = t.z = false;
    t.valueIn = {0.5f, 1.0f, 1.0f};
    // Lays the row out once at full scale, to have a position to compare with.
    layout.Rebuild();
    const float before = secondRect.anchoredPosition.x;

    t.ForceSetState(true);
    // No frame runs between the write and this check, so the new layout must come from the scale
    // write itself.
    EXPECT_FLOAT_EQ(secondRect.anchoredPosition.x, before - 50.0f);
}

// The origin is read once: in gives 10 + 100 = 110, and out gives 10 + 50 = 60. Reading it again
// on the second call would give 160. The disabled y stays at 20 throughout.
TEST_F(InterfaceTweens, RelativeSizeAddsTheSizeDeltaReadAtFirstUse) {
    vk::GameObject& o = Make();
    auto& rt = o.AddComponent<vk::RectTransform>();
    rt.sizeDelta = {10.0f, 20.0f};
    auto& t = o.AddComponent<TweenSize>();
    t.relative = true;
    t.y = false;
    t.ForceSetState(true);
    EXPECT_EQ(rt.sizeDelta, glm::vec2(110.0f, 20.0f));
    t.ForceSetState(false);
    EXPECT_EQ(rt.sizeDelta, glm::vec2(60.0f, 20.0f));
}

// The early write cancels the start state, so the first frame does not pull the state back to out
// and the tween runs to its end.
TEST_F(InterfaceTweens, SizeKeepsAStateWrittenBeforeItsFirstFrame) {
    vk::GameObject& o = Make();
    auto& rt = o.AddComponent<vk::RectTransform>();
    auto& t = o.AddComponent<TweenSize>();   // start state out
    t.timeIn = 0.5f;
    t.SetState(true);
    Frame();
    EXPECT_TRUE(t.State());
    Run(0.5f);
    EXPECT_EQ(rt.sizeDelta, glm::vec2(100.0f, 100.0f));
}

// Here the value is the object's own active flag, which flips at the end of the wait rather than
// blending. The wait has to go on while the object is inactive, or nothing could switch it on
// again.
TEST_F(InterfaceTweens, ActiveSwitchesTheObjectWhenItsTimeIsUp) {
    vk::GameObject& o = Make();
    auto& t = o.AddComponent<TweenActive>();
    // Both begin as true, so reading false later also proves that the callback ran.
    bool activeAtIn = true, activeAtOut = true;
    t.onInComplete.Add([&] { activeAtIn = o.ActiveSelf(); });
    t.onOutComplete.Add([&] { activeAtOut = o.ActiveSelf(); });
    Frame();
    ASSERT_TRUE(t.State());   // taken from the object

    t.ForceIn();   // already in: the object stays off
    Run(2.0f);
    EXPECT_FALSE(o.ActiveSelf());

    t.Out();
    t.In();   // the object comes back after timeIn, also while the game is paused
    vk::Time::SetTimeScale(0.0f);
    // One frame is 0.125 seconds, so this stops a single frame short of the full second and the
    // next frame completes it.
    Run(0.875f);
    EXPECT_FALSE(o.ActiveSelf());
    Frame();
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FALSE(activeAtIn);   // the event comes before the activation

    t.Out();
    Run(1.0f);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_FALSE(activeAtOut);   // and after the deactivation
}

}  // namespace
}  // namespace tween_test
